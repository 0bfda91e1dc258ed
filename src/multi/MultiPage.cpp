#include "multi/MultiPage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "contracts/EditListener.h"
#include "contracts/EditorHost.h"
#include "multi/ToneMaps.h"
#include "multi/TonePicker.h"
#include "widgets/Accessibility.h"
#include "widgets/ClickLabel.h"
#include "widgets/ErrorBox.h"
#include "widgets/GroupBox.h"
#include "widgets/Labels.h"
#include "widgets/ScrollBar.h"

namespace qm {

namespace {

// The page is 201 pixels high with its tab: nine lines need a smaller type than the window's.
constexpr int kPagePixelSize = 13;

const PartParamKind& kindOf(int kind)
{
  return kPartParamKinds[static_cast<std::size_t>(kind)];
}

QString caption(int kind)
{
  const std::string_view text = kindOf(kind).caption;
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The Tone row's label is the widest; every value label gets room for its longest text.
// Measured a character at a time: shaping all 474 labels would take most of the start-up.
int widestToneLabel(const QFontMetrics& metrics)
{
  std::map<char, int> advance;
  int widest = 0;
  for (const bool mapX5 : {false, true}) {
    for (int tone = 0; tone < kToneCount; ++tone) {
      int width = 0;
      for (const char c : toneLabel(tone, mapX5)) {
        auto [at, added] = advance.try_emplace(c, 0);
        if (added) {
          at->second = metrics.horizontalAdvance(QLatin1Char(c));
        }
        width += at->second;
      }
      widest = std::max(widest, width);
    }
  }
  return widest;
}

QLabel* makeValueLabel(const char* name, QWidget* parent)
{
  auto* label = new TValueLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

}  // namespace

TMultiPage::TMultiPage(EditorHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
  setObjectName("Part");
  // Only the size: the family comes from the window.
  QFont pageFont;
  pageFont.setPixelSize(kPagePixelSize);
  setFont(pageFont);
  buildControls();
  connectHandlers();
}

void TMultiPage::buildControls()
{
  GroupBox2 = new TGroupBox(QString(), this);
  GroupBox2->setObjectName("GroupBox2");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(2, 1, 2, 2);
  page->addWidget(GroupBox2);

  auto* chCaption = new QLabel("CH", GroupBox2);
  chCaption->setObjectName("Label27");
  CH = new TValueLabel(GroupBox2);
  CH->setText("01");
  CH->setObjectName("CH");
  chCaption->setBuddy(CH);
  CH->setAlignment(Qt::AlignCenter);
  CH->setMinimumWidth(CH->fontMetrics().horizontalAdvance("88") + 8);
  MapName = new TClickLabel(GroupBox2);
  MapName->setObjectName("MapName");
  MapName->setCursor(Qt::PointingHandCursor);
  setMap(0);

  auto* topLine = new QHBoxLayout;
  topLine->setSpacing(6);
  topLine->addWidget(chCaption);
  topLine->addWidget(CH);
  topLine->addSpacing(12);
  topLine->addWidget(MapName);
  topLine->addStretch();

  auto* grid = new QGridLayout(GroupBox2);
  grid->setContentsMargins(5, 2, 5, 3);
  grid->setHorizontalSpacing(5);
  grid->setVerticalSpacing(1);
  grid->addLayout(topLine, 0, 0, 1, 3);

  const std::array<const char*, kKinds> labelNames{"ToneName", "Lv",    "Pan",    "SendC",
                                                   "SendD",    "Trans", "Detune", "Bend"};
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto i = static_cast<std::size_t>(kind);
    const PartParamKind& param = kindOf(kind);

    auto* radio = new QRadioButton(caption(kind), GroupBox2);
    radio->setObjectName(QString("r%1").arg(kind + 1));
    auto* label = makeValueLabel(labelNames[i], GroupBox2);
    // The Tone row starts with the form's caption of the default program, the name's trailing
    // spaces left off; every later text comes from the label rules.
    auto* bar = new TScrollBar(GroupBox2);
    bar->setObjectName(QString("SC%1").arg(kind + 1));
    bar->setAccessibleName(caption(kind));
    bar->setRange(param.min, param.max);
    bar->setValue(param.defaultValue);
    showValueText(label, bar,
                  kind == kTone ? QString("G01:Piano") : labelText(kind, param.defaultValue));

    grid->addWidget(radio, kind + 1, 0);
    grid->addWidget(label, kind + 1, 1);
    grid->addWidget(bar, kind + 1, 2);
    rows_[i] = Row{radio, label, bar};
  }
  toneRow().radio->setChecked(true);
  const int labelWidth = widestToneLabel(toneRow().label->fontMetrics()) + 8;
  for (const Row& row : rows_) {
    row.label->setFixedWidth(labelWidth);
  }
  grid->setColumnStretch(2, 1);
  retranslate();
}

void TMultiPage::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QWidget::changeEvent(event);
}

// The page's captions are the instrument's own terms, the same in every language; only what
// screen readers are told is translated.
void TMultiPage::retranslate()
{
  for (const Row& row : rows_) {
    row.radio->setAccessibleDescription(
        tr("「Select」に出して「Rec」で記録するパラメータを選びます"));
  }
  MapName->setAccessibleDescription(tr("音色名の表を切り替えます"));
}

void TMultiPage::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  fitValueLabels();
}

// Each value label keeps the height the layout gives its row at this page size, as it keeps
// its width: a label whose size does not follow its text repaints alone when the text changes,
// where a free one has the page, the tab widget and the window laid out and repainted again on
// every move of a bar.
void TMultiPage::fitValueLabels()
{
  for (const Row& row : rows_) {
    row.label->setMinimumHeight(0);
    row.label->setMaximumHeight(QWIDGETSIZE_MAX);
  }
  // Laid out for this size now: Qt may not have done it yet.
  layout()->activate();
  GroupBox2->layout()->invalidate();
  GroupBox2->layout()->activate();
  for (const Row& row : rows_) {
    row.label->setFixedHeight(row.label->height());
  }
}

void TMultiPage::connectHandlers()
{
  for (int kind = 0; kind < kKinds; ++kind) {
    const Row& row = rows_[static_cast<std::size_t>(kind)];
    connectGuarded(row.bar, &QScrollBar::valueChanged, this, [this, kind] { SCChange(kind); });
    connectGuarded(row.radio, &QRadioButton::toggled, this, [this, kind](bool checked) {
      if (checked) {
        rClick(kind);
      }
    });
    // Only the user's click: a bar's handler checks its row too.
    connectGuarded(row.radio, &QRadioButton::clicked, this, &TMultiPage::otherAction);
  }
  connectGuarded(MapName, &TClickLabel::Click, this, &TMultiPage::MapNameClick);
  toneRow().label->installEventFilter(this);
  toneRow().bar->installEventFilter(this);
}

bool TMultiPage::eventFilter(QObject* watched, QEvent* event)
{
  const bool doubleClick =
      watched == toneRow().label && event->type() == QEvent::MouseButtonDblClick;
  bool key = false;
  if (watched == toneRow().bar && event->type() == QEvent::KeyPress) {
    const int pressed = static_cast<QKeyEvent*>(event)->key();
    key = pressed == Qt::Key_Return || pressed == Qt::Key_Enter || pressed == Qt::Key_F2;
  }
  if (doubleClick || key) {
    guarded(this, [this] { pickTone(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMultiPage::pickTone()
{
  // Opening it is an action of its own: each choice made in it is an undo step of its own.
  otherAction();
  TTonePicker picker(MapX5 != 0, toneRow().bar->value(), this);
  if (const auto tone = picker.choose()) {
    toneRow().bar->setValue(*tone);
  }
}

void TMultiPage::SCChange(int kind)
{
  const Row& row = rows_[static_cast<std::size_t>(kind)];
  row.radio->setChecked(true);
  const int v = row.bar->value();
  const int before = PartPara.get(CurPart, kind);
  PartPara.set(CurPart, kind, v);
  host_.ParaOut(partParam(kind, CurPart), v);
  showValueText(row.label, row.bar, labelText(kind, v));
  if (before != v) {
    emit valueChanged(CurPart, kind);
  }
  if (edits_ != nullptr && !resetting_) {
    edits_->valueEdited(partParam(kind, CurPart), before, v);
  }
}

void TMultiPage::editValue(int kind, int v)
{
  rows_[static_cast<std::size_t>(kind)].bar->setValue(v);
}

// The bottom panel names the shown page's selection: a bar moved while the effect page is shown
// (by a controller) leaves it as it is.
void TMultiPage::rClick(int kind)
{
  if (!host_.shownEffect()) {
    host_.setSelect(caption(kind));
  }
}

void TMultiPage::MapNameClick()
{
  otherAction();
  setMap(MapX5 == 0 ? 1 : 0);
  // The Tone row names its program in the map now chosen; the instrument is told nothing.
  showValueText(toneRow().label, toneRow().bar, labelText(kTone, toneRow().bar->value()));
  if (MapName->hasFocus()) {
    announce(MapName, MapName->text());
  }
  host_.saveSettings();
}

void TMultiPage::PagePClick()
{
  otherAction();
  goToPart(CurPart == kParts - 1 ? 0 : CurPart + 1);
}

void TMultiPage::PageMClick()
{
  otherAction();
  goToPart(CurPart == 0 ? kParts - 1 : CurPart - 1);
}

void TMultiPage::goToPart(int part)
{
  const int k = pageKind();
  CurPart = part;
  showStep(k);
}

int TMultiPage::pageKind() const
{
  if (held_ && held_->sent == host_.paraCount()) {
    return held_->kind;
  }
  return lastKind(host_.ParaMsg()[kParamLow], CurPart);
}

void TMultiPage::showStep(int k)
{
  CH->setText(QString::fromStdString(channelText(CurPart)));
  emit shownPartChanged(CurPart);
  // Each bar that moves sends its value for the new part; equal values send nothing.
  for (int kind = 0; kind < kKinds; ++kind) {
    rows_[static_cast<std::size_t>(kind)].bar->setValue(PartPara.get(CurPart, kind));
  }
  // The last message stays of the same kind, now for the new part, so "Rec" records that kind.
  host_.ParaOut(partParam(k, CurPart), PartPara.get(CurPart, k));
}

void TMultiPage::resetPart()
{
  PartValues before{};
  PartValues after{};
  {
    const QScopedValueRollback quiet(resetting_, true);
    for (int kind = 0; kind < kKinds; ++kind) {
      const auto i = static_cast<std::size_t>(kind);
      before[i] = PartPara.get(CurPart, kind);
      rows_[i].bar->setValue(kindOf(kind).defaultValue);
      after[i] = PartPara.get(CurPart, kind);
    }
  }
  if (edits_ != nullptr) {
    edits_->partReset(CurPart, before, after);
  }
}

void TMultiPage::showAgain()
{
  CH->setText(QString::fromStdString(channelText(CurPart)));
  // Tone last: its row is the one the page shows as selected.
  for (const int kind : {1, 2, 3, 4, 5, 6, 7, kTone}) {
    rows_[static_cast<std::size_t>(kind)].bar->setValue(PartPara.get(CurPart, kind));
  }
  host_.setSelect(caption(kTone));
  host_.ParaOut(partParam(kTone, CurPart), PartPara.get(CurPart, kTone));
  toneRow().radio->setChecked(true);
}

void TMultiPage::showSetup(const qm::PartPara& parts)
{
  PartPara = parts;
  for (int kind = 0; kind < kKinds; ++kind) {
    const Row& row = rows_[static_cast<std::size_t>(kind)];
    const int v = PartPara.get(CurPart, kind);
    const QSignalBlocker quiet(row.bar);
    row.bar->setValue(v);
    showValueText(row.label, row.bar, labelText(kind, v));
  }
  emit partsReplaced();
}

void TMultiPage::setPartValue(int part, int kind, int v)
{
  const int before = PartPara.get(part, kind);
  if (before == v) {
    return;
  }
  putPartValue(part, kind, v);
  if (edits_ != nullptr) {
    edits_->valueEdited(partParam(kind, part), before, v);
  }
}

void TMultiPage::setParts(const std::vector<int>& parts, const qm::PartPara& values, PartsEdit edit)
{
  const qm::PartPara before = PartPara;
  const std::vector<PartChange> changes = partChanges(PartPara, parts, values);
  for (const PartChange& change : changes) {
    putPartValue(change.part, change.kind, change.after);
  }
  if (edits_ != nullptr && !changes.empty()) {
    edits_->partsSet(edit, parts, before, PartPara);
  }
}

void TMultiPage::putPartValue(int part, int kind, int v)
{
  const int k = pageKind();
  PartPara.set(part, kind, v);
  host_.ParaOut(partParam(kind, part), v);
  held_ = HeldKind{k, host_.paraCount()};
  if (part == CurPart) {
    // The row's radio button stays: it names what the page itself changed last.
    const Row& row = rows_[static_cast<std::size_t>(kind)];
    const QSignalBlocker quiet(row.bar);
    row.bar->setValue(v);
    showValueText(row.label, row.bar, labelText(kind, v));
  }
  emit valueChanged(part, kind);
}

void TMultiPage::pickPartTone(int part, QWidget* parent)
{
  // As the page's own picker: each choice made in it is an undo step of its own.
  otherAction();
  TTonePicker picker(MapX5 != 0, PartPara.get(part, kTone), parent);
  if (const auto tone = picker.choose()) {
    setPartValue(part, kTone, *tone);
  }
}

void TMultiPage::otherAction()
{
  if (edits_ != nullptr) {
    edits_->otherAction();
  }
}

void TMultiPage::setMap(std::uint8_t mapX5)
{
  MapX5 = mapX5;
  MapName->setText(MapX5 == 0 ? "05R/W Map" : "X5DR Map");
  emit mapChanged();
}

QString TMultiPage::labelText(int kind, int v) const
{
  return QString::fromStdString(kind == kTone ? toneLabel(v, MapX5 != 0) : valueLabel(kind, v));
}

}  // namespace qm
