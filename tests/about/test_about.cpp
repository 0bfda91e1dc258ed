// The About dialog, run modally through the real widgets: its texts, the version from the build,
// how each way of using it opens pages and closes, and where it appears.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

#include "WidgetTestKit.h"
#include "about/About.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr char kMakerPage[] = "https://github.com/ostrelle/quillmere";
constexpr char kAuthorPage[] = "https://github.com/ostrelle";
// Differs from QDialog::Accepted (1) and QDialog::Rejected (0), so a dialog that never came up
// cannot pass for one the user closed when a test compares the result.
constexpr int kNotShown = -1;

enum class Action { Www, AddressLabel, Escape, Enter, CloseBox };

// Runs the dialog modally, as the main window's Help menu does, and does `act` once it is up.
int runModal(TOKRightDlg& dialog, const std::function<void()>& act)
{
  // exec() blocks until the dialog closes, so the action is queued first and runs from the event
  // loop that exec() starts. The lambda may capture by reference because exec() is still on the
  // stack whenever it runs.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.activateWindow();
    // Key presses go to the focus widget, so the action waits until the dialog is the active modal
    // one and its window is active.
    if (QApplication::activeModalWidget() == &dialog && QTest::qWaitForWindowActive(&dialog)) {
      act();
    } else {
      // Ends exec() without the action; otherwise the test would hang in the modal loop.
      dialog.done(kNotShown);
    }
  });
  return dialog.exec();
}

bool near(QPoint a, QPoint b)
{
  // The x and y differences are added: points 1 apart in both directions give 2 and pass, 2 and 1
  // give 3 and fail. The slack leaves room for the rounding of integer centres.
  return (a - b).manhattanLength() <= 2;
}

}  // namespace

// Lets the enum travel through a QVariant, which addColumn() and QFETCH need.
Q_DECLARE_METATYPE(Action)

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void showsItsTextsReadably_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("product name") << "Label1"
                                  << "Quillmere";
    QTest::newRow("author's address") << "Label4"
                                      << "https://github.com/ostrelle";
    QTest::newRow("instruments") << "Label3"
                                 << "対応機種: KORG 05R/W, X5/X5DR";
    QTest::newRow("licence") << "Label2"
                             << "MIT ライセンスで配布しています";
    QTest::newRow("version") << "verinfo" << QUILL_BUILD_VERSION_TEXT;
  }

  void showsItsTextsReadably()
  {
    QFETCH(QString, name);
    QFETCH(QString, text);
    TOKRightDlg dialog;
    auto* label = dialog.findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    dialog.show();
    // Checked after show(), when the label has its final geometry. A label narrower than its size
    // hint would cut its text off.
    QVERIFY2(label->width() >= label->sizeHint().width(), "text clipped");
    QVERIFY(label->geometry().bottom() < child<QPushButton>(dialog, "OKBtn")->geometry().top());
  }

  void isAFixedDialogWithOkAsDefault()
  {
    TOKRightDlg dialog;
    QCOMPARE(dialog.objectName(), QString("OKRightDlg"));
    QCOMPARE(dialog.windowTitle(), QString("バージョン情報"));
    // Equal minimum and maximum sizes leave the user nothing to resize.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.width() >= 231 && dialog.height() >= 112);
    QCOMPARE(child<QPushButton>(dialog, "OKBtn")->text(), QString("OK"));
    QCOMPARE(child<QPushButton>(dialog, "CancelBtn")->text(), QString("WWW"));
    QVERIFY(child<QPushButton>(dialog, "OKBtn")->isDefault());
    QVERIFY(!child<QPushButton>(dialog, "CancelBtn")->isDefault());
    dialog.show();
    QVERIFY(child<QPushButton>(dialog, "OKBtn")->geometry().right() <
            child<QPushButton>(dialog, "CancelBtn")->geometry().left());
    QVERIFY(child<QLabel>(dialog, "verinfo")->alignment() & Qt::AlignRight);
  }

  // The same dialog object is opened twice, so a text that was extended or lost on reopening would
  // show up in the second entry.
  void versionTextIsTheBuildsOnEveryOpening()
  {
    TOKRightDlg dialog;
    QStringList seen;
    for (int opening = 0; opening < 2; ++opening) {
      const int result = runModal(dialog, [&] {
        seen << child<QLabel>(dialog, "verinfo")->text();
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
      });
      QCOMPARE(result, int(QDialog::Accepted));
    }
    QCOMPARE(seen, QStringList({QUILL_BUILD_VERSION_TEXT, QUILL_BUILD_VERSION_TEXT}));
  }

  // The result column holds what exec() returns in the end. For the address label that is
  // Rejected, because the dialog stays open and the test itself then closes it with Escape.
  void userActions_data()
  {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<int>("result");
    QTest::newRow("WWW opens the maker's page and closes")
        << Action::Www << QStringList{kMakerPage} << false << int(QDialog::Accepted);
    QTest::newRow("address label opens the author's page and stays")
        << Action::AddressLabel << QStringList{kAuthorPage} << true << int(QDialog::Rejected);
    QTest::newRow("Escape closes without a page")
        << Action::Escape << QStringList{} << false << int(QDialog::Rejected);
    QTest::newRow("Enter presses OK")
        << Action::Enter << QStringList{} << false << int(QDialog::Accepted);
    QTest::newRow("close box closes without a page")
        << Action::CloseBox << QStringList{} << false << int(QDialog::Rejected);
  }

  void userActions()
  {
    QFETCH(Action, action);
    QFETCH(QStringList, opened);
    QFETCH(bool, staysOpen);
    QFETCH(int, result);
    TOKRightDlg dialog;
    QStringList requested;
    // Stands in for the real opener: it records each address instead of starting a browser, and
    // returning true reports the page as opened.
    dialog.openPage = [&](const QUrl& url) {
      requested << url.toString();
      return true;
    };
    // The WWW button and OK both end with Accepted, so the result alone cannot tell them apart.
    // The count of clicks on OK shows that Enter really pressed that button.
    QSignalSpy okClicks(child<QPushButton>(dialog, "OKBtn"), &QPushButton::clicked);
    bool openAfterAction = false;

    const int closedWith = runModal(dialog, [&] {
      switch (action) {
        case Action::Www:
          QTest::mouseClick(child<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
          break;
        case Action::AddressLabel:
          QTest::mouseClick(child<QLabel>(dialog, "Label4"), Qt::LeftButton);
          break;
        case Action::Escape:
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          break;
        case Action::Enter:
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
          break;
        case Action::CloseBox:
          dialog.close();
          break;
      }
      // Read right after the action, while exec() has not yet returned; afterwards the dialog is
      // closed in every row. If it is still open, Escape ends the modal loop so that the test can
      // go on.
      openAfterAction = dialog.isVisible();
      if (openAfterAction) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      }
    });

    // The checks stand outside the lambda because a failing QCOMPARE only returns from the
    // function it is in, and within the lambda that would leave the dialog open.
    QCOMPARE(closedWith, result);
    QCOMPARE(openAfterAction, staysOpen);
    QCOMPARE(requested, opened);
    QCOMPARE(okClicks.count(), action == Action::Enter ? 1 : 0);
  }

  // A page the desktop cannot open is said in a box that shows its address, selectable to copy;
  // the dialog then does what it does after a page opened.
  void aPageThatCannotOpenShowsItsAddress_data()
  {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("staysOpen");
    // Has the form the timer below builds from a box: its icon, its window title, a colon and its
    // text. The address is appended in each row.
    const QString cannot =
        "Warning Quillmere: ページを開けません。\nブラウザでこのアドレスを開いてください:\n";
    QTest::newRow("WWW, no opener: the box, then the dialog closes")
        << Action::Www << false << QStringList{cannot + kMakerPage} << false;
    QTest::newRow("address label, no opener: the box, the dialog stays")
        << Action::AddressLabel << false << QStringList{cannot + kAuthorPage} << true;
    QTest::newRow("WWW, page opened: no box") << Action::Www << true << QStringList{} << false;
  }

  void aPageThatCannotOpenShowsItsAddress()
  {
    QFETCH(Action, action);
    QFETCH(bool, opens);
    QFETCH(QStringList, boxes);
    QFETCH(bool, staysOpen);
    TOKRightDlg dialog;
    dialog.openPage = [opens](const QUrl&) { return opens; };
    QStringList shown;
    QTimer answer;
    // The box is answered from a timer, so one that runs its own event loop during the click does
    // not hold the test up. Ticks that find the dialog itself as the active modal widget do
    // nothing, as the cast then gives null.
    connect(&answer, &QTimer::timeout, &dialog, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) {
        return;
      }
      // A box whose text cannot be selected gets a suffix that no expected entry has, so the
      // comparison of the lists fails for it too.
      const bool selectable = (box->textInteractionFlags() & Qt::TextSelectableByMouse) != 0;
      shown << QString("%1 %2: %3")
                       .arg(box->icon() == QMessageBox::Warning ? "Warning" : "Other",
                            box->windowTitle(), box->text()) +
                   (selectable ? "" : " (not selectable)");
      // Closing the box here also keeps the next tick from recording it a second time.
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start(20);
    bool openAfterAction = false;
    runModal(dialog, [&] {
      // The two branches have different pointer types, so both are cast to their common base for
      // the conditional to compile.
      QTest::mouseClick(action == Action::Www
                            ? static_cast<QWidget*>(child<QPushButton>(dialog, "CancelBtn"))
                            : static_cast<QWidget*>(child<QLabel>(dialog, "Label4")),
                        Qt::LeftButton);
      openAfterAction = dialog.isVisible();
      if (openAfterAction) {
        // The offscreen platform leaves the focus with the closed box.
        QTest::keyClick(&dialog, Qt::Key_Escape);
      }
    });
    QCOMPARE(shown, boxes);
    QCOMPARE(openAfterAction, staysOpen);
  }

  // The same dialog is used for both runs, since the first one leaves the focus on the clicked WWW
  // button. The second must start again with OK as the default and focused, or Return would open
  // the page once more.
  void enterAfterAnEarlierWwwClickPressesOk()
  {
    TOKRightDlg dialog;
    QStringList requested;
    dialog.openPage = [&](const QUrl& url) {
      requested << url.toString();
      return true;
    };
    runModal(dialog,
             [&] { QTest::mouseClick(child<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton); });
    QCOMPARE(requested.size(), 1);

    bool okDefault = false;
    QWidget* focused = nullptr;
    const int closedWith = runModal(dialog, [&] {
      okDefault = child<QPushButton>(dialog, "OKBtn")->isDefault() &&
                  !child<QPushButton>(dialog, "CancelBtn")->isDefault();
      // Kept before the key press, which closes the dialog and moves the focus away.
      focused = QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QVERIFY(okDefault);
    QCOMPARE(focused, child<QPushButton>(dialog, "OKBtn"));
    QCOMPARE(closedWith, int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Still the one request of the first run: Return opened no page.
    QCOMPARE(requested.size(), 1);
  }

  void clickBesideTheAddressOpensNothing()
  {
    TOKRightDlg dialog;
    QStringList requested;
    dialog.openPage = [&](const QUrl& url) {
      requested << url.toString();
      return true;
    };
    const int result = runModal(dialog, [&] {
      const QRect address = child<QLabel>(dialog, "Label4")->geometry();
      // The click goes to the dialog itself, 4 pixels right of the label's last column and at its
      // middle height, so it misses the label but lies on the same line.
      QTest::mouseClick(&dialog, Qt::LeftButton, {}, {address.right() + 4, address.center().y()});
      QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(requested, QStringList{});
  }

  void opensCentredEachTime_data()
  {
    QTest::addColumn<bool>("withWindow");
    QTest::newRow("on its main window") << true;
    QTest::newRow("on the screen") << false;
  }

  void opensCentredEachTime()
  {
    QFETCH(bool, withWindow);
    QWidget window;
    window.setGeometry(40, 30, 500, 400);
    window.show();
    TOKRightDlg dialog(withWindow ? &window : nullptr);
    // The window is at (40, 30) and 500 by 400, so its centre is (289, 229), as QRect::center()
    // rounds down. Without a parent the centre of the screen's available area counts.
    const QPoint centre = withWindow
                              ? window.geometry().center()
                              : QGuiApplication::primaryScreen()->availableGeometry().center();
    QList<QPoint> seen;
    for (int opening = 0; opening < 2; ++opening) {
      runModal(dialog, [&] {
        seen << dialog.geometry().center();
        // Moves the dialog off centre before it closes, so the second opening passes only if the
        // dialog is centred anew and not merely left where it was.
        dialog.move(0, 0);  // where the user dragged it
        QTest::mouseClick(child<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
      });
    }
    // Without this check an action that never ran would leave the list short, and the loop below
    // would pass with nothing to compare.
    QCOMPARE(seen.size(), 2);
    for (const QPoint& at : seen) {
      QVERIFY2(near(at, centre), qPrintable(QString("centre at %1,%2, wanted %3,%4")
                                                .arg(at.x())
                                                .arg(at.y())
                                                .arg(centre.x())
                                                .arg(centre.y())));
    }
  }
};

QTEST_MAIN(AboutDialogTest)
#include "test_about.moc"
