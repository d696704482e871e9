// SPDX-License-Identifier: MIT
#include "ui/LetterPath.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <array>

#include "core/punctuation.h"
#include "core/wiring.h"
#include "ui/Palette.h"
#include "ui/WholeFile.h"

namespace zerbin::ui {

namespace {

// The drawing's own coordinates; it is scaled to the window as a whole.
constexpr QSizeF kCanvas(760, 640);
constexpr double kTopRow = 112;
constexpr double kRowPitch = 19;
constexpr double kLetterRadius = 8.5;

// Seven columns of 26 contacts, left to right. Each column shows the letter
// its part gives out: on the way in from the keys to the reflector, and on
// the way back from the reflector to the lamps.
enum Column { Lamps, Keys, Plugboard, Right, Middle, Left, Reflector, kColumns };
constexpr std::array<double, kColumns> kColumnX{48, 148, 262, 372, 482, 592, 702};

QPointF Contact(int column, char letter) {
  return {kColumnX[column], kTopRow + kRowPitch * (letter - 'A')};
}

// Moves `colour` towards black or white, whichever the background stands
// further from, until it reads on the background.
QColor Readable(QColor colour, const QColor& background) {
  const bool darken = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
  float h = 0, s = 0, l = 0;
  colour.getHslF(&h, &s, &l);
  // A little over the minimum, so rounding to 8-bit channels cannot undo it.
  while (ContrastRatio(colour, background) < kMinContrast + 0.1) {
    l = darken ? std::max(0.0f, l - 0.01f) : std::min(1.0f, l + 0.01f);
    colour = QColor::fromHslF(h, s, l);
    if (l == 0.0f || l == 1.0f) break;
  }
  return colour;
}

QString RotorText(const MachineState& state, int slot) {
  const std::string_view label = RotorLabels[state.rotorType[slot]];
  return QStringLiteral("%1 at %2")
      .arg(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())))
      .arg(QChar(u'A' + state.position[slot]));
}

QString CharacterName(char c) {
  switch (c) {
    case ' ':
      return QStringLiteral("the space");
    case '.':
      return QStringLiteral("the full stop");
    case '?':
      return QStringLiteral("the question mark");
    case '\'':
      return QStringLiteral("the apostrophe");
    default:
      return QStringLiteral("the digit %1").arg(QLatin1Char(c));
  }
}

// For a key fed as part of a code group: which character's code it is.
QString CodeNote(const LetterPathModel& model) {
  const auto code = CodeFor(model.clear);
  if (!code) return {};
  return QStringLiteral("the last letter of the code %1 %2 %3 for %4")
      .arg(QChar::fromLatin1((*code)[0]), QChar::fromLatin1((*code)[1]),
           QChar::fromLatin1((*code)[2]), CharacterName(model.clear));
}

QString Caption(const LetterPathModel& model) {
  if (!model.trace) {
    return model.state.rotorsValid ? QStringLiteral("No key since the last change")
                                   : QStringLiteral(
                                         "The rotor choice is not valid: keys move "
                                         "nothing");
  }
  const QString note = CodeNote(model);
  const QString key = QStringLiteral("Key %1").arg(QLatin1Char(model.trace->key));
  return (note.isEmpty() ? key : QStringLiteral("%1, %2,").arg(key, note)) +
         QStringLiteral(" lights lamp %1").arg(QLatin1Char(model.trace->result()));
}

QFont CanvasFont(int pixels, bool bold = false) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A round contact with its letter, filled when lit.
void DrawLetter(QPainter& p, QPointF at, char letter, const QColor& ring, const QColor& fill,
                const QColor& text, bool bold) {
  p.setPen(QPen(ring, 1.2));
  p.setBrush(fill);
  p.drawEllipse(at, kLetterRadius, kLetterRadius);
  p.setPen(text);
  p.setFont(CanvasFont(11, bold));
  const QRectF box(at.x() - kLetterRadius, at.y() - kLetterRadius, 2 * kLetterRadius,
                   2 * kLetterRadius);
  p.drawText(box, Qt::AlignCenter, QString(QLatin1Char(letter)));
}

struct Visit {
  int column;
  char letter;
};

}  // namespace

PathColours PathColoursOn(const QColor& background) {
  const bool darkBackground =
      ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background);
  const QColor in = darkBackground ? QColor(0x8A, 0xB8, 0xFF) : QColor(0x1A, 0x56, 0xC8);
  const QColor back = darkBackground ? QColor(0xFF, 0xA0, 0x66) : QColor(0xB0, 0x3A, 0x06);
  return {Readable(in, background), Readable(back, background)};
}

namespace {

struct Ink {
  explicit Ink(const QPalette& palette)
      : background(palette.color(QPalette::Window)),
        text(palette.color(QPalette::WindowText)),
        faint(text),
        colours(PathColoursOn(background)) {
    faint.setAlphaF(0.45f);
  }
  QColor background;
  QColor text;
  QColor faint;
  PathColours colours;
};

// Antialiased, and the drawing's coordinates scaled to fit `size`, centred.
void FitCanvas(QPainter& p, QSizeF size) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double scale = std::min(size.width() / kCanvas.width(), size.height() / kCanvas.height());
  p.translate((size.width() - kCanvas.width() * scale) / 2,
              (size.height() - kCanvas.height() * scale) / 2);
  p.scale(scale, scale);
}

}  // namespace

// What stays the same from key to key: the face, the column names, the
// contacts, the lettered keys and lamps, and the legend.
void PaintBackdrop(QPainter& p, QSizeF size, const QPalette& palette) {
  const Ink ink(palette);
  p.save();
  p.fillRect(QRectF(QPointF(0, 0), size), ink.background);
  FitCanvas(p, size);

  p.setPen(ink.text);
  p.setFont(CanvasFont(13, true));
  const std::array<QString, kColumns> heads{
      QStringLiteral("Lamps"),       QStringLiteral("Keys"),         QStringLiteral("Plugboard"),
      QStringLiteral("Right rotor"), QStringLiteral("Middle rotor"), QStringLiteral("Left rotor"),
      QStringLiteral("Reflector")};
  for (int c = 0; c < kColumns; ++c) {
    p.drawText(QRectF(kColumnX[c] - 54, 46, 108, 20), Qt::AlignCenter, heads[c]);
  }

  p.setPen(Qt::NoPen);
  p.setBrush(ink.faint);
  for (int c = Plugboard; c < kColumns; ++c) {
    for (char l = 'A'; l <= 'Z'; ++l) p.drawEllipse(Contact(c, l), 2.2, 2.2);
  }
  for (int c : {Lamps, Keys}) {
    for (char l = 'A'; l <= 'Z'; ++l)
      DrawLetter(p, Contact(c, l), l, ink.faint, ink.background, ink.text, false);
  }

  // The two ways differ in line style as well as colour.
  const double y = kCanvas.height() - 14;
  p.setFont(CanvasFont(13));
  p.setPen(QPen(ink.colours.in, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(150, y), QPointF(190, y));
  p.setPen(ink.text);
  p.drawText(QPointF(198, y + 5), QStringLiteral("way in"));
  p.setPen(QPen(ink.colours.back, 2.6, Qt::DashLine, Qt::RoundCap));
  p.drawLine(QPointF(300, y), QPointF(340, y));
  p.setPen(ink.text);
  p.drawText(QPointF(348, y + 5), QStringLiteral("way back"));
  p.restore();
}

// The letter's way in and back, the reflector's turn, the stage letters on
// both ways, and the key pressed and the lamp lit.
void PaintTrace(QPainter& p, const LetterTrace& t, const Ink& ink) {
  const std::array<Visit, 6> in{{{Keys, t.key},
                                 {Plugboard, t.at(Stage::PlugboardIn)},
                                 {Right, t.at(Stage::RightIn)},
                                 {Middle, t.at(Stage::MiddleIn)},
                                 {Left, t.at(Stage::LeftIn)},
                                 {Reflector, t.at(Stage::LeftIn)}}};
  const std::array<Visit, 6> back{{{Reflector, t.at(Stage::Reflector)},
                                   {Left, t.at(Stage::LeftOut)},
                                   {Middle, t.at(Stage::MiddleOut)},
                                   {Right, t.at(Stage::RightOut)},
                                   {Plugboard, t.at(Stage::PlugboardOut)},
                                   {Lamps, t.result()}}};
  // Where both ways meet the same contact, each keeps to its own side.
  auto point = [&](const Visit& v, bool wayIn) {
    QPointF at = Contact(v.column, v.letter);
    const auto& other = wayIn ? back : in;
    for (const Visit& o : other) {
      if (o.column == v.column && o.letter == v.letter && v.column != Reflector)
        at.rx() += wayIn ? -kLetterRadius : kLetterRadius;
    }
    return at;
  };
  auto polyline = [&](const std::array<Visit, 6>& visits, bool wayIn) {
    QPainterPath path(point(visits[0], wayIn));
    for (std::size_t i = 1; i < visits.size(); ++i) path.lineTo(point(visits[i], wayIn));
    return path;
  };
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink.colours.in, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(polyline(in, true));
  // The reflector turns the letter round.
  const QPointF from = Contact(Reflector, t.at(Stage::LeftIn));
  const QPointF to = Contact(Reflector, t.at(Stage::Reflector));
  QPainterPath turn(from);
  turn.cubicTo(from + QPointF(42, 0), to + QPointF(42, 0), to);
  p.drawPath(turn);
  p.setPen(QPen(ink.colours.back, 2.6, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(polyline(back, false));

  // The way back crosses the keys on its way to the lamps: it passes under
  // that key. Then the stage letters on top.
  DrawLetter(p, Contact(Keys, t.result()), t.result(), ink.faint, ink.background, ink.text, false);
  for (const Visit& v : in)
    DrawLetter(p, point(v, true), v.letter, ink.colours.in, ink.colours.in, ink.background, true);
  for (const Visit& v : back)
    DrawLetter(p, point(v, false), v.letter, ink.colours.back, ink.colours.back, ink.background,
               true);
  // The key pressed and the lamp lit glow.
  p.setBrush(Qt::NoBrush);
  for (const auto& [at, colour] : {std::pair{Contact(Keys, t.key), ink.colours.in},
                                   std::pair{Contact(Lamps, t.result()), ink.colours.back}}) {
    QColor glow = colour;
    glow.setAlphaF(0.35f);
    p.setPen(QPen(glow, 4));
    p.drawEllipse(at, kLetterRadius + 4, kLetterRadius + 4);
  }
}

// What changes with every key and setting: the caption, the rotor types and
// positions, and the path with its stage letters.
void PaintPath(QPainter& p, QSizeF size, const LetterPathModel& model, const QPalette& palette) {
  const Ink ink(palette);
  p.save();
  FitCanvas(p, size);

  p.setPen(ink.text);
  p.setFont(CanvasFont(16, true));
  p.drawText(QRectF(16, 8, kCanvas.width() - 32, 30), Qt::AlignLeft | Qt::AlignVCenter,
             Caption(model));
  p.setFont(CanvasFont(13));
  for (int c = Right; c <= Left; ++c) {
    p.drawText(QRectF(kColumnX[c] - 54, 66, 108, 20), Qt::AlignCenter,
               RotorText(model.state, Left - c));
  }

  if (model.trace) PaintTrace(p, *model.trace, ink);
  p.restore();
}

void PaintLetterPath(QPainter& p, QSizeF size, const LetterPathModel& model,
                     const QPalette& palette) {
  PaintBackdrop(p, size, palette);
  PaintPath(p, size, model, palette);
}

}  // namespace zerbin::ui

TLetterPath::TLetterPath(zerbin::Machine& machine, zerbin::Message& message, QWidget* parent)
    : QWidget(parent, Qt::Window), machine_(machine), message_(message) {
  setObjectName(QStringLiteral("LetterPath"));
  setWindowTitle(QStringLiteral("Letter path"));
  setAccessibleName(QStringLiteral("Letter path"));
  // The drawing is the window's one control. It holds the focus whenever the
  // window is active (Qt gives a window's focus to a control of its own only),
  // so the Menu key opens its actions and a screen reader reads its stages.
  setFocusPolicy(Qt::StrongFocus);
  setFocus();
  // Drawn at its own size where the screen has room; the main window makes
  // it smaller to fit a small screen when it first shows it.
  resize(zerbin::ui::kCanvas.toSize());
  setMinimumSize(zerbin::ui::kCanvas.toSize() / 4);
  notice_ = zerbin::ui::WarningBox();
  question_ = zerbin::ui::QuestionBox();
  SaveDialog = [](QWidget* owner) {
    QFileDialog dialog(owner, tr("Save picture"), QString(),
                       tr("SVG picture (*.svg);;PNG picture (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("letter-path.svg"));
    // The dialog adds the chosen type's ending to a bare name before it asks
    // whether to replace a file of that name.
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      dialog.setDefaultSuffix(filter.contains(QLatin1String("*.png")) ? QStringLiteral("png")
                                                                      : QStringLiteral("svg"));
    });
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };

  SavePicture = new QAction(QStringLiteral("Save picture..."), this);
  SavePicture->setObjectName(QStringLiteral("SavePicture"));
  SavePicture->setShortcut(QKeySequence::Save);
  ClosePath = new QAction(QStringLiteral("Close"), this);
  ClosePath->setObjectName(QStringLiteral("ClosePath"));
  ClosePath->setShortcut(Qt::Key_Escape);
  addAction(SavePicture);
  addAction(ClosePath);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(SavePicture, &QAction::triggered, this, &TLetterPath::SavePictureClick);
  connect(ClosePath, &QAction::triggered, this, &QWidget::close);

  settingsChanged();
  machine_.addObserver(this);
  message_.addObserver(this);
}

TLetterPath::~TLetterPath() {
  message_.removeObserver(this);
  machine_.removeObserver(this);
}

// Machine and message reports ---------------------------------------------------

// A change of settings without a key: the new positions, and no path.
void TLetterPath::settingsChanged() {
  model_.state = machine_.state();
  model_.trace.reset();
  shown();
}

void TLetterPath::positionChanged(int) {
  settingsChanged();
}

void TLetterPath::rotorChanged(int) {
  settingsChanged();
}

void TLetterPath::rotorsChecked(bool) {
  settingsChanged();
}

void TLetterPath::alphabetChanged() {
  settingsChanged();
}

// The message reports after the machine: a key press has stepped the rotors
// (clearing the path) and now names the key it fed at the new positions.
void TLetterPath::cipherChanged(std::size_t) {
  model_.state = machine_.state();
  const std::optional<zerbin::MachineKey> key = message_.lastKey();
  if (key) {
    model_.trace = zerbin::TraceLetter(machine_.state(), machine_.alphabet(), key->letter);
    model_.clear = key->clear;
  } else {
    model_.trace.reset();
  }
  shown();
}

// A hidden window keeps only its model; the words and the drawing are
// brought up to date when it is shown.
void TLetterPath::shown() {
  if (!isVisible()) return;
  setAccessibleDescription(stageText());
  update();
}

void TLetterPath::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown();
}

QString TLetterPath::stageText() const {
  QString text =
      QStringLiteral("Rotors: left %1, middle %2, right %3. ")
          .arg(zerbin::ui::RotorText(model_.state, 0), zerbin::ui::RotorText(model_.state, 1),
               zerbin::ui::RotorText(model_.state, 2));
  if (!model_.trace) return text + zerbin::ui::Caption(model_) + QLatin1Char('.');
  const zerbin::LetterTrace& trace = *model_.trace;
  text += QStringLiteral("Key %1").arg(QLatin1Char(trace.key));
  const QString note = zerbin::ui::CodeNote(model_);
  if (!note.isEmpty()) text += QStringLiteral(", ") + note;
  text += QLatin1Char(':');
  for (int s = 0; s < zerbin::kStages; ++s) {
    const std::string_view name = zerbin::StageNames[s];
    text += QStringLiteral(" %1 %2%3")
                .arg(QLatin1String(name.data(), static_cast<qsizetype>(name.size())))
                .arg(QLatin1Char(trace.stage[s]))
                .arg(QLatin1Char(s + 1 < zerbin::kStages ? ',' : '.'));
  }
  return text + QStringLiteral(" Lamp %1.").arg(QLatin1Char(trace.result()));
}

// Drawing and saving -------------------------------------------------------------

// The backdrop is drawn once per size, scale factor and palette and kept as
// a pixmap of the device's own resolution; each key draws only the path.
void TLetterPath::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (backdrop_.size() != pixels || backdrop_.devicePixelRatio() != ratio) {
    backdrop_ = QPixmap(pixels);
    backdrop_.setDevicePixelRatio(ratio);
    QPainter painter(&backdrop_);
    zerbin::ui::PaintBackdrop(painter, size(), palette());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, backdrop_);
  zerbin::ui::PaintPath(painter, size(), model_, palette());
  // With the focus, a ring just inside the window's edge, as the text panes show.
  if (hasFocus()) {
    const QPalette& pal = palette();
    painter.setPen(QPen(
        zerbin::ui::FocusRingColour(pal.color(QPalette::Highlight), pal.color(QPalette::Window),
                                    pal.color(QPalette::WindowText)),
        2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void TLetterPath::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TLetterPath::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TLetterPath::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    backdrop_ = QPixmap();
    update();
  }
  QWidget::changeEvent(event);
}

void TLetterPath::SavePictureClick() {
  QString fileName = SaveDialog ? SaveDialog(this) : QString();
  if (fileName.isEmpty()) return;
  if (QFileInfo(fileName).suffix().isEmpty()) {
    fileName += QStringLiteral(".svg");
    // A dialog that asked about the bare name did not ask about this one.
    if (QFileInfo::exists(fileName) &&
        !(question_ && question_(this, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(fileName))))) {
      return;
    }
  }
  QString reason;
  if (!savePicture(fileName, reason)) {
    notice_(this, windowTitle(),
            tr("Cannot save picture %1:\n%2.").arg(QDir::toNativeSeparators(fileName), reason));
  }
}

// The picture is drawn into memory first and then written all or nothing,
// so a failed write leaves the file as it was and names the system's reason.
bool TLetterPath::savePicture(const QString& fileName, QString& reason) const {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix != QLatin1String("svg") && suffix != QLatin1String("png")) {
    reason = tr("the name must end in .svg or .png");
    return false;
  }
  const QSizeF size = zerbin::ui::kCanvas;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (suffix == QLatin1String("png")) {
    // Twice the drawing's size, so the picture stays sharp when zoomed.
    constexpr int kPixelRatio = 2;
    QImage image((size * kPixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kPixelRatio);
    {
      QPainter painter(&image);
      zerbin::ui::PaintLetterPath(painter, size, model_, palette());
    }
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
      reason = writer.errorString();
      return false;
    }
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), size));
    svg.setTitle(windowTitle());
    svg.setDescription(stageText());
    QPainter painter;
    if (!painter.begin(&svg)) {
      reason = tr("the picture could not be drawn");
      return false;
    }
    zerbin::ui::PaintLetterPath(painter, size, model_, palette());
    painter.end();
  }
  buffer.close();
  return zerbin::ui::WriteWholeFile(fileName, bytes, reason);
}
