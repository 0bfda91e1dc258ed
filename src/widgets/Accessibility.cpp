#include "widgets/Accessibility.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QVariant>

#include "widgets/ClickLabel.h"

namespace qm {

namespace {

// The notification announce() tells of, its name the line to be spoken. It is never shown:
// showing a child asks its window to lay out again, which the window's value labels are sized
// to spare it; readers are told it shows.
class TAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit TAnnouncer(QWidget* window) : QWidget(window)
  {
    setObjectName("Announcer");
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

  QString line;
};

class Notification : public QAccessibleWidget {
 public:
  explicit Notification(TAnnouncer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification)
  {
  }

  QString text(QAccessible::Text type) const override
  {
    if (type == QAccessible::Name) {
      return static_cast<const TAnnouncer*>(widget())->line;
    }
    return QAccessibleWidget::text(type);
  }
};

// A bar or a spin button: its value, range and step from its Qt properties ("value", "minimum",
// "maximum", "singleStep"), its value text its description when it has one.
class ValueControl : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  ValueControl(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

  void* interface_cast(QAccessible::InterfaceType type) override
  {
    if (type == QAccessible::ValueInterface) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override
  {
    if (type == QAccessible::Value) {
      const QString words = widget()->accessibleDescription();
      return words.isEmpty() ? currentValue().toString() : words;
    }
    return QAccessibleWidget::text(type);
  }

  QVariant currentValue() const override { return widget()->property("value"); }
  QVariant maximumValue() const override { return widget()->property("maximum"); }
  QVariant minimumValue() const override { return widget()->property("minimum"); }
  QVariant minimumStepSize() const override
  {
    const QVariant step = widget()->property("singleStep");
    return step.isValid() ? step : QVariant(1);
  }

  // As the user moves it: a bar's move runs its handler; a spin button runs its handler only
  // for its own steps, so it goes there a step at a time.
  void setCurrentValue(const QVariant& value) override
  {
    auto* arrows = qobject_cast<QAbstractSpinBox*>(widget());
    if (arrows == nullptr) {
      widget()->setProperty("value", value);
      return;
    }
    const int target = value.toInt();
    for (int now = currentValue().toInt(), before = now + 1; now != target && now != before;
         before = now, now = currentValue().toInt()) {
      arrows->stepBy(target > now ? 1 : -1);
    }
  }
};

// A spin button's text is its value text, read-only: a reader speaks a spin button's new value
// by its text.
class SpinControl : public ValueControl, public QAccessibleTextInterface {
 public:
  explicit SpinControl(QWidget* arrows) : ValueControl(arrows, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override
  {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return ValueControl::interface_cast(type);
  }

  void selection(int, int* startOffset, int* endOffset) const override
  {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override
  {
    return words().mid(startOffset, endOffset - startOffset);
  }
  // Its text says it already.
  QString text(QAccessible::Text type) const override
  {
    return type == QAccessible::Description ? QString() : ValueControl::text(type);
  }
  int characterCount() const override { return static_cast<int>(words().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override
  {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

 private:
  QString words() const { return ValueControl::text(QAccessible::Value); }
};

// A label that acts like a button: pressed as it is clicked, named by its text.
class ClickLabelButton : public QAccessibleWidget {
 public:
  explicit ClickLabelButton(TClickLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

  QString text(QAccessible::Text type) const override
  {
    if (type == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const TClickLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(type);
  }

  QStringList actionNames() const override
  {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override
  {
    if (action == pressAction()) {
      static_cast<TClickLabel*>(widget())->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// One of the program's own windows made of a plain widget (the monitor, the parts overview, the
// guide): Qt gives such a widget the role of a part of a window.
bool isPlainWindow(QObject* object)
{
  if (!object->isWidgetType() || !static_cast<QWidget*>(object)->isWindow()) {
    return false;
  }
  const QMetaObject* type = object->metaObject();
  while (type != nullptr && QByteArrayView(type->className()).startsWith("qm::")) {
    type = type->superClass();
  }
  return type == &QWidget::staticMetaObject;
}

// Asked with each class name of the object, the most derived first.
QAccessibleInterface* controlInterface(const QString& key, QObject* object)
{
  if (key == QLatin1String("qm::TScrollBar")) {
    return new ValueControl(static_cast<QWidget*>(object), QAccessible::ScrollBar);
  }
  if (key == QLatin1String("qm::TUpDown")) {
    return new SpinControl(static_cast<QWidget*>(object));
  }
  if (key == QLatin1String("qm::TClickLabel")) {
    return new ClickLabelButton(static_cast<TClickLabel*>(object));
  }
  if (key == QLatin1String("qm::TAnnouncer")) {
    return new Notification(static_cast<TAnnouncer*>(object));
  }
  if (key == QLatin1String(object->metaObject()->className()) && isPlainWindow(object)) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

class ShiftF10Menus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focused = QApplication::focusWidget();
    // Seen once for each widget the key passes on its way up: taken at the first.
    if (key->key() != Qt::Key_F10 ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier || focused == nullptr ||
        watched != focused) {
      return false;
    }
    // Where Qt puts the Menu key's menu: at the control's cursor, an item view's current cell.
    const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at),
                           key->modifiers());
    QCoreApplication::sendEvent(focused, &menu);
    return true;
  }
};

}  // namespace

void openContextMenusByShiftF10(QObject* owner)
{
  qApp->installEventFilter(new ShiftF10Menus(owner));
}

void useAccessibleControls()
{
  static const bool installed = [] {
    QAccessible::installFactory(&controlInterface);
    return true;
  }();
  static_cast<void>(installed);
}

namespace {

// The notification of from's window, made with the first control that may announce: a child
// made later would have the window laid out again.
TAnnouncer* announcerOf(QWidget* from)
{
  useAccessibleControls();
  QWidget* window = from->window();
  auto* announcer = window->findChild<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
  return announcer != nullptr ? announcer : new TAnnouncer(window);
}

}  // namespace

void announce(QWidget* from, const QString& text)
{
  TAnnouncer* announcer = announcerOf(from);
  announcer->line = text;
  // Each showing is a notice of its own.
  for (const QAccessible::Event type : {QAccessible::ObjectHide, QAccessible::ObjectShow}) {
    QAccessibleEvent event(announcer, type);
    QAccessible::updateAccessibility(&event);
  }
}

void showValueText(QLabel* label, QWidget* control, const QString& text)
{
  announcerOf(control);
  const bool changed = label->text() != text;
  label->setText(text);
  // The description's notice comes from Qt.
  control->setAccessibleDescription(text.trimmed());
  // A reader speaks a spin button's new value by its text, a bar's by its number.
  if (changed && control->hasFocus() && qobject_cast<QAbstractSpinBox*>(control) == nullptr &&
      text.trimmed() != control->property("value").toString()) {
    announce(control, text.trimmed());
  }
}

void describeByEntry(QComboBox* list)
{
  announcerOf(list);
  list->setAccessibleDescription(list->currentText());
  QObject::connect(list, &QComboBox::currentTextChanged, list, [list](const QString& entry) {
    list->setAccessibleDescription(entry);
    if (list->hasFocus() && !entry.isEmpty()) {
      announce(list, entry);
    }
  });
}

void announceCell(QAbstractItemView* view, const QModelIndex& cell, bool nameChanged,
                  bool descriptionChanged)
{
  if (!cell.isValid()) {
    return;
  }
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
  if (table == nullptr || table->tableInterface() == nullptr) {
    return;
  }
  QAccessibleInterface* item = table->tableInterface()->cellAt(cell.row(), cell.column());
  if (item == nullptr) {
    return;
  }
  for (const auto& [changed, type] :
       {std::pair{nameChanged, QAccessible::NameChanged},
        std::pair{descriptionChanged, QAccessible::DescriptionChanged}}) {
    if (changed) {
      QAccessibleEvent event(item, type);
      QAccessible::updateAccessibility(&event);
    }
  }
}

}  // namespace qm

#include "Accessibility.moc"
