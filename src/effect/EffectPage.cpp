#include "effect/EffectPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "contracts/EditListener.h"
#include "contracts/EditorHost.h"
#include "widgets/Accessibility.h"
#include "widgets/ClickLabel.h"
#include "widgets/EditorFont.h"
#include "widgets/ErrorBox.h"
#include "widgets/GroupBox.h"
#include "widgets/ScrollBar.h"
#include "widgets/UpDown.h"

namespace qm {

namespace {

// The page control is 169 pixels high on this page, so the page uses a smaller font than the
// window's 17 pixels to fit its four rows.
constexpr int kFontPixels = 12;
constexpr int kRowHeight = 22;

QString text(std::string_view s)
{
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString text(const std::string& s)
{
  return QString::fromStdString(s);
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent, QRect geometry)
{
  auto* result = new QLabel(caption, parent);
  result->setObjectName(name);
  result->setTextFormat(Qt::PlainText);
  result->setGeometry(geometry);
  return result;
}

// The selected effect's name is blue, the other's black; on a dark palette (a window darker than
// its text) those would not read, so a light blue and the palette's text stand in for them.
QColor nameInk(const QPalette& palette, bool selected)
{
  const bool dark =
      palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
  if (selected) {
    return dark ? QColor(0x8A, 0xB4, 0xFF) : QColor(Qt::blue);
  }
  return dark ? palette.color(QPalette::WindowText) : QColor(Qt::black);
}

void colour(QLabel* target, const QColor& ink)
{
  QPalette palette = target->palette();
  palette.setColor(QPalette::WindowText, ink);
  target->setPalette(palette);
}

QScrollBar* balanceBar(const QString& name, int value, QWidget* parent, QRect geometry)
{
  auto* bar = new TScrollBar(parent);
  bar->setObjectName(name);
  bar->setRange(kBalanceMin, kBalanceMax);
  bar->setValue(value);
  bar->setGeometry(geometry);
  return bar;
}

QComboBox* list(const QString& name, QWidget* parent, QRect geometry)
{
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(false);
  // The geometry is fixed: measuring all 48 entries for a size hint would only slow the start.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setGeometry(geometry);
  return box;
}

TUpDown* upDown(const QString& name, int min, int max, QWidget* parent, QPoint at)
{
  auto* arrows = new TUpDown(min, max, 0, parent);
  arrows->setObjectName(name);
  arrows->setGeometry({at, QSize(arrows->sizeHint().width(), kRowHeight)});
  return arrows;
}

}  // namespace

TEffectPage::TEffectPage(EditorHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
  setObjectName("Effect");
  setFont(editorFont(kFontPixels));

  buildControls();
  retranslate();
  connectHandlers();
}

void TEffectPage::buildControls()
{
  auto* box = new TGroupBox("ai2 Effect", this);
  box->setObjectName("Ai2");
  box->setGeometry(2, 0, 359, 134);

  // The "Select" row: the two radio buttons show only the button; the names beside them carry
  // the effects' current types.
  label("Label59", "Select", box, {8, 24, 42, kRowHeight});
  auto* effects = new QFrame(box);
  effects->setFrameShape(QFrame::StyledPanel);
  effects->setFrameShadow(QFrame::Sunken);
  effects->setGeometry(52, 17, 300, 36);
  const QSize indicator(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
                        style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
  EF1 = new QRadioButton("EF1", effects);
  EF1->setObjectName("EF1");
  EF1->setGeometry({QPoint(5, 1 + (16 - indicator.height()) / 2), indicator});
  EF2 = new QRadioButton("EF2", effects);
  EF2->setObjectName("EF2");
  EF2->setGeometry({QPoint(5, 18 + (16 - indicator.height()) / 2), indicator});
  EF1->setChecked(true);
  QFont bold = font();
  bold.setBold(true);
  EF1_name = label("EF1_name", text(effectNameLabel(0, FxPara_.values[typeSlot(0)])), effects,
                   {indicator.width() + 10, 1, 270, 16});
  EF2_name = label("EF2_name", text(effectNameLabel(1, FxPara_.values[typeSlot(1)])), effects,
                   {indicator.width() + 10, 18, 270, 16});
  EF1_name->setFont(bold);
  EF2_name->setFont(bold);
  // A reader tells each button with the effect named beside it.
  showValueText(EF1_name, EF1, EF1_name->text());
  showValueText(EF2_name, EF2, EF2_name->text());
  colourNames(0);

  constexpr int kTypeRow = 56;
  QLabel* effectCaption = label("Label5", "Effect", box, {8, kTypeRow, 42, kRowHeight});
  EfctBox = list("EfctBox", box, {52, kTypeRow, 182, kRowHeight});
  // A list of 48 would open the height of the screen: a scrolled list of 16 rows instead. The
  // style's own popup ignores the row limit; the list form keeps it.
  EfctBox->setMaxVisibleItems(16);
  EfctBox->setStyleSheet("QComboBox { combobox-popup: 0; }");
  EfctBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (std::string_view name : kEffectTypeNames) {
    EfctBox->addItem(text(name));
  }
  // Nothing is shown until the page is first brought into view.
  EfctBox->setCurrentIndex(-1);
  Label11 = new TClickLabel("Place", box);
  Label11->setObjectName("Label11");
  Label11->setGeometry(240, kTypeRow, 34, kRowHeight);
  Place = list("Place", box, {274, kTypeRow, 78, kRowHeight});
  for (std::string_view name : kPlacementNames) {
    Place->addItem(text(name));
  }
  Place->setCurrentIndex(FxPara_.values[kPlaceSlot]);
  // The captions beside the two lists name them for screen readers.
  effectCaption->setBuddy(EfctBox);
  Label11->setBuddy(Place);
  describeByEntry(EfctBox);
  describeByEntry(Place);

  constexpr int kBal1Row = 81;
  constexpr int kBal2Row = 106;
  constexpr int kBarHeight = 17;
  constexpr int kBarTop = (kRowHeight - kBarHeight) / 2;
  label("Label3", "FX1", box, {8, kBal1Row, 30, kRowHeight});
  Bal1 = balanceBar("Bal1", FxPara_.values[bal1Slot(0)], box,
                    {38, kBal1Row + kBarTop, 124, kBarHeight});
  DF_1 = label("DF_1", text(balanceLabel(50)), box, {164, kBal1Row, 42, kRowHeight});
  DF_1->setAlignment(Qt::AlignCenter);
  label("Label63", "SRC", box, {210, kBal1Row, 28, kRowHeight});
  Source = upDown("Source", 0, 6, box, {238, kBal1Row});
  const int afterArrows = Source->geometry().right() + 5;
  Src = label("Src", text(kSourceNames[0]), box,
              {afterArrows, kBal1Row, 354 - afterArrows, kRowHeight});

  label("Label4", "FX2", box, {8, kBal2Row, 30, kRowHeight});
  Bal2 = balanceBar("Bal2", FxPara_.values[bal2Slot(0)], box,
                    {38, kBal2Row + kBarTop, 124, kBarHeight});
  DF_2 = label("DF_2", text(balanceLabel(50)), box, {164, kBal2Row, 42, kRowHeight});
  DF_2->setAlignment(Qt::AlignCenter);
  label("Label65", "INT", box, {210, kBal2Row, 28, kRowHeight});
  Amount = upDown("Amount", kAmountMin, kAmountMax, box, {238, kBal2Row});
  Src2 = label("Src2", text(amountLabel(0)), box, {afterArrows, kBal2Row, 24, kRowHeight});
  Src2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A reader hears each bar's and arrows' value as the label beside them shows it.
  for (const auto& [value, control] : {std::pair{DF_1, static_cast<QWidget*>(Bal1)},
                                       {DF_2, Bal2},
                                       {Src, Source},
                                       {Src2, Amount}}) {
    showValueText(value, control, value->text());
  }
  // The value labels, rewritten on every move, keep their size whatever their text: a label
  // whose size follows its text asks the box to lay out again on each change.
  for (QLabel* value : {DF_1, DF_2, Src, Src2}) {
    value->setFixedSize(value->size());
  }
}

void TEffectPage::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  // Before the controls exist there is nothing to colour.
  if (event->type() == QEvent::PaletteChange && EF2_name != nullptr) {
    colourNames(selectedEffect());
  }
  QWidget::changeEvent(event);
}

// The page's captions are the instrument's own terms, the same in every language; only the
// names screen readers announce are translated, once built and on every switch.
void TEffectPage::retranslate()
{
  Bal1->setAccessibleName(tr("エフェクトバランス 1"));
  Bal2->setAccessibleName(tr("エフェクトバランス 2"));
  Source->setAccessibleName(tr("モジュレーションソース"));
  Amount->setAccessibleName(tr("モジュレーション量"));
  Label11->setAccessibleDescription(tr("配置を Parallel3 にします"));
}

void TEffectPage::connectHandlers()
{
  connectGuarded(Label11, &TClickLabel::Click, this, &TEffectPage::Label11Click);
  connectGuarded(EfctBox, &QComboBox::activated, this, &TEffectPage::EfctBoxChange);
  connectGuarded(Place, &QComboBox::activated, this, &TEffectPage::PlaceChange);
  connectGuarded(Source, &TUpDown::Click, this, &TEffectPage::SourceClick);
  connectGuarded(Amount, &TUpDown::Click, this, &TEffectPage::AmountClick);
  connectGuarded(Bal1, &QScrollBar::valueChanged, this, &TEffectPage::Bal1Change);
  connectGuarded(Bal2, &QScrollBar::valueChanged, this, &TEffectPage::Bal2Change);
  // Each toggle is an action of the user's: nothing else checks them.
  connectGuarded(EF1, &QRadioButton::toggled, this, [this](bool on) {
    otherAction();
    if (on) {
      EF1Click();
    }
  });
  connectGuarded(EF2, &QRadioButton::toggled, this, [this](bool on) {
    otherAction();
    if (on) {
      EF2Click();
    }
  });
}

int TEffectPage::selectedEffect() const
{
  return EF2->isChecked() ? 1 : 0;
}

void TEffectPage::EfctBoxChange(int index)
{
  const int e = selectedEffect();
  store(typeSlot(e), typeParam(e), index);
  showValueText(e == 0 ? EF1_name : EF2_name, e == 0 ? EF1 : EF2, text(effectNameLabel(e, index)));
}

void TEffectPage::PlaceChange(int index)
{
  store(kPlaceSlot, kPlaceParam, index);
}

void TEffectPage::SourceClick(int position)
{
  const int e = selectedEffect();
  store(sourceSlot(e), sourceParam(e), position);
  showValueText(Src, Source, text(kSourceNames[static_cast<std::size_t>(position)]));
}

void TEffectPage::AmountClick(int position)
{
  const int e = selectedEffect();
  store(amountSlot(e), amountParam(e), position);
  showValueText(Src2, Amount, text(amountLabel(position)));
}

void TEffectPage::Bal1Change(int position)
{
  const int e = selectedEffect();
  store(bal1Slot(e), bal1Param(e), position);
  showValueText(DF_1, Bal1, text(balanceLabel(position)));
}

void TEffectPage::Bal2Change(int position)
{
  const int e = selectedEffect();
  store(bal2Slot(e), bal2Param(e), position);
  showValueText(DF_2, Bal2, text(balanceLabel(position)));
}

void TEffectPage::store(std::size_t slot, int param, int value)
{
  const int before = FxPara_.values[slot];
  FxPara_.values[slot] = value;
  host_.ParaOut(param, value);
  if (edits_ != nullptr) {
    edits_->valueEdited(param, before, value);
  }
}

void TEffectPage::otherAction()
{
  if (edits_ != nullptr) {
    edits_->otherAction();
  }
}

void TEffectPage::clickEffect(int e)
{
  (e == 0 ? EF1 : EF2)->click();
}

void TEffectPage::editValue(int param, int v)
{
  const int e = selectedEffect();
  if (param == kPlaceParam) {
    Place->setCurrentIndex(v);
    PlaceChange(v);
  } else if (param == typeParam(e)) {
    EfctBox->setCurrentIndex(v);
    EfctBoxChange(v);
  } else if (param == sourceParam(e)) {
    Source->setPosition(v);
    SourceClick(v);
  } else if (param == amountParam(e)) {
    Amount->setPosition(v);
    AmountClick(v);
  } else if (param == bal1Param(e)) {
    Bal1->setValue(v);
  } else if (param == bal2Param(e)) {
    Bal2->setValue(v);
  }
}

namespace {

std::optional<std::size_t> slotOf(int param)
{
  if (param == kPlaceParam) {
    return kPlaceSlot;
  }
  for (int e = 0; e < 2; ++e) {
    for (const auto& [own, slot] : {std::pair{typeParam(e), typeSlot(e)},
                                    {sourceParam(e), sourceSlot(e)},
                                    {amountParam(e), amountSlot(e)},
                                    {bal1Param(e), bal1Slot(e)},
                                    {bal2Param(e), bal2Slot(e)}}) {
      if (param == own) {
        return slot;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void TEffectPage::setEffectValue(int param, int v)
{
  if (effectOfParam(param) == selectedEffect()) {
    editValue(param, v);
  } else if (const auto slot = slotOf(param)) {
    store(*slot, param, v);
  }
}

int TEffectPage::effectValue(int param) const
{
  const auto slot = slotOf(param);
  return slot ? FxPara_.values[*slot] : 0;
}

std::array<TEffectPage::ParamControl, 4> TEffectPage::paramControls() const
{
  return {{{Bal1, bal1Param}, {Source, sourceParam}, {Bal2, bal2Param}, {Amount, amountParam}}};
}

void TEffectPage::EF1Click()
{
  selectEffect(0);
}

void TEffectPage::EF2Click()
{
  selectEffect(1);
}

void TEffectPage::selectEffect(int e)
{
  colourNames(e);
  host_.setSelect(text(selectText(e)));
  for (const auto& [param, value] : selectMessages(FxPara_, e)) {
    host_.ParaOut(param, value);
  }
  EfctBox->setCurrentIndex(FxPara_.values[typeSlot(e)]);
  Amount->setPosition(FxPara_.values[amountSlot(e)]);
  Source->setPosition(FxPara_.values[sourceSlot(e)]);
  showValueText(Src, Source,
                text(kSourceNames[static_cast<std::size_t>(FxPara_.values[sourceSlot(e)])]));
  showValueText(Src2, Amount, text(amountLabel(FxPara_.values[amountSlot(e)])));
  // A bar that moves runs its change handler, which sends the value; one already there stays
  // silent.
  Bal1->setValue(FxPara_.values[bal1Slot(e)]);
  Bal2->setValue(FxPara_.values[bal2Slot(e)]);
}

// The user means "Parallel3": the list, FxPara and the instrument all take it, as if it had
// been picked in the list.
void TEffectPage::Label11Click()
{
  Place->setCurrentIndex(3);
  PlaceChange(3);
  if (Label11->hasFocus()) {
    announce(Label11, Place->currentText());
  }
}

void TEffectPage::colourNames(int selected)
{
  colour(EF1_name, nameInk(palette(), selected == 0));
  colour(EF2_name, nameInk(palette(), selected == 1));
}

void TEffectPage::showAgain()
{
  const int e = selectedEffect();
  host_.setSelect(text(selectText(e)));
  for (const auto& [param, value] : showPageMessages(FxPara_, e)) {
    host_.ParaOut(param, value);
  }
  EfctBox->setCurrentIndex(FxPara_.values[typeSlot(e)]);
}

void TEffectPage::showSetup(const FxPara& fx)
{
  FxPara_ = fx;
  const int e = selectedEffect();
  showValueText(EF1_name, EF1, text(effectNameLabel(0, FxPara_.values[typeSlot(0)])));
  showValueText(EF2_name, EF2, text(effectNameLabel(1, FxPara_.values[typeSlot(1)])));
  // The lists and arrows report only the user's picks and clicks; the bars are kept quiet.
  Place->setCurrentIndex(FxPara_.values[kPlaceSlot]);
  EfctBox->setCurrentIndex(FxPara_.values[typeSlot(e)]);
  Source->setPosition(FxPara_.values[sourceSlot(e)]);
  Amount->setPosition(FxPara_.values[amountSlot(e)]);
  showValueText(Src, Source,
                text(kSourceNames[static_cast<std::size_t>(FxPara_.values[sourceSlot(e)])]));
  showValueText(Src2, Amount, text(amountLabel(FxPara_.values[amountSlot(e)])));
  const QSignalBlocker quiet1(Bal1);
  const QSignalBlocker quiet2(Bal2);
  Bal1->setValue(FxPara_.values[bal1Slot(e)]);
  Bal2->setValue(FxPara_.values[bal2Slot(e)]);
  showValueText(DF_1, Bal1, text(balanceLabel(FxPara_.values[bal1Slot(e)])));
  showValueText(DF_2, Bal2, text(balanceLabel(FxPara_.values[bal2Slot(e)])));
}

}  // namespace qm
