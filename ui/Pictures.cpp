// SPDX-License-Identifier: MIT
#include "ui/Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>
#include <functional>
#include <memory>

namespace zerbin::ui {

namespace {

// The colours one image is drawn with. The disabled image draws every shape
// in grey over a white copy shifted by one pixel, the classic etched look.
// The normal image lies on a white halo, so that its black lines still stand
// out on a dark face.
struct Ink {
  QColor line;
  QColor paper;
  QColor fill;
  QColor accent;
  bool flat = false;  // no fills: the disabled image
  double halo = 0;    // drawn only as a rim this much wider than every line
};

constexpr double kHalo = 2.0;

Ink NormalInk(Picture picture) {
  switch (picture) {
    case Picture::OpenFolder:
      return {Qt::black, Qt::white, QColor(0xE8, 0xC0, 0x40), QColor(0xF8, 0xE0, 0x80)};
    case Picture::Floppy:
      return {Qt::black, Qt::white, QColor(0x20, 0x40, 0x90), QColor(0xB0, 0xB0, 0xB0)};
    case Picture::Scissors:
      return {Qt::black, Qt::white, QColor(0x60, 0x60, 0x60), QColor(0xC0, 0x20, 0x20)};
    case Picture::TwoSheets:
      return {Qt::black, Qt::white, Qt::white, QColor(0x30, 0x30, 0xA0)};
    case Picture::Clipboard:
      return {Qt::black, Qt::white, QColor(0xA0, 0x70, 0x30), QColor(0xA0, 0xA0, 0xA0)};
    case Picture::Door:
      return {Qt::black, Qt::white, QColor(0x90, 0x58, 0x20), QColor(0xE0, 0xC0, 0x30)};
    case Picture::Up:
    case Picture::Down:
      return {Qt::black, Qt::black, Qt::black, Qt::black};
  }
  return {};
}

QBrush Fill(const Ink& ink, const QColor& colour) {
  return ink.flat ? QBrush(Qt::NoBrush) : QBrush(ink.halo > 0 ? ink.line : colour);
}

QPen Pen(const Ink& ink, const QColor& colour, double width) {
  if (ink.halo > 0) return {ink.line, width + ink.halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
  return {colour, width};
}

// All pictures are drawn on a 16 x 16 grid.
void Draw(QPainter& p, Picture picture, const Ink& ink) {
  p.setPen(Pen(ink, ink.line, 1.0));
  switch (picture) {
    case Picture::OpenFolder: {
      p.setBrush(Fill(ink, ink.fill));
      p.drawPolygon(
          QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {7.5, 5}, {12.5, 5}, {12.5, 13.5}, {1.5, 13.5}}));
      p.setBrush(Fill(ink, ink.accent));
      p.drawPolygon(QPolygonF({{4, 7.5}, {15, 7.5}, {12.5, 13.5}, {1.5, 13.5}}));
      break;
    }
    case Picture::Floppy: {
      p.setBrush(Fill(ink, ink.fill));
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      p.setBrush(Fill(ink, ink.paper));
      p.drawRect(QRectF(4.5, 2.5, 7, 5));
      p.setBrush(Fill(ink, ink.accent));
      p.drawRect(QRectF(5.5, 9.5, 5, 4));
      break;
    }
    case Picture::Scissors: {
      p.setBrush(Qt::NoBrush);
      QPen blade = Pen(ink, ink.flat ? ink.line : ink.fill, 1.5);
      p.setPen(blade);
      p.drawLine(QPointF(4, 1.5), QPointF(10, 10));
      p.drawLine(QPointF(12, 1.5), QPointF(6, 10));
      p.setPen(Pen(ink, ink.flat ? ink.line : ink.accent, 1.5));
      p.drawEllipse(QPointF(5, 12), 2.3, 2.3);
      p.drawEllipse(QPointF(11, 12), 2.3, 2.3);
      break;
    }
    case Picture::TwoSheets: {
      for (QPointF origin : {QPointF(1.5, 1.5), QPointF(6.5, 5.5)}) {
        p.setPen(Pen(ink, ink.line, 1.0));
        p.setBrush(Fill(ink, ink.paper));
        p.drawRect(QRectF(origin, QSizeF(8, 9.5)));
        p.setPen(Pen(ink, ink.flat ? ink.line : ink.accent, 1.0));
        for (int row = 0; row < 3; ++row) {
          const double y = origin.y() + 2.5 + 2 * row;
          p.drawLine(QPointF(origin.x() + 2, y), QPointF(origin.x() + 6, y));
        }
      }
      break;
    }
    case Picture::Clipboard: {
      p.setBrush(Fill(ink, ink.fill));
      p.drawRect(QRectF(2.5, 2.5, 11, 12.5));
      p.setBrush(Fill(ink, ink.paper));
      p.drawRect(QRectF(4.5, 4.5, 7, 9));
      p.setBrush(Fill(ink, ink.accent));
      p.drawRect(QRectF(5.5, 1.5, 5, 2.5));
      break;
    }
    case Picture::Door: {
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2.5, 1.5, 9, 13));
      p.setBrush(Fill(ink, ink.fill));
      p.drawPolygon(QPolygonF({{2.5, 1.5}, {8.5, 3.5}, {8.5, 15.5}, {2.5, 14.5}}));
      p.setBrush(Fill(ink, ink.accent));
      p.drawEllipse(QPointF(7, 9), 0.9, 0.9);
      p.setPen(Pen(ink, ink.line, 1.2));
      p.drawLine(QPointF(11, 8), QPointF(15, 8));
      p.drawLine(QPointF(13.5, 6.5), QPointF(15, 8));
      p.drawLine(QPointF(13.5, 9.5), QPointF(15, 8));
      break;
    }
    case Picture::Up:
    case Picture::Down: {
      p.setPen(ink.halo > 0 ? Pen(ink, ink.line, 0) : QPen(Qt::NoPen));
      p.setBrush(ink.line);
      const bool up = picture == Picture::Up;
      const double tip = up ? 4 : 12;
      const double base = up ? 11 : 5;
      p.drawPolygon(QPolygonF({{8, tip}, {13, base}, {3, base}}));
      break;
    }
  }
}

// Draws the picture into `rect`, which is `rect.width()` device pixels wide
// when the painter draws on a pixmap, so every size is drawn afresh.
void Render(QPainter& p, const QRectF& rect, Picture picture, bool disabled) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(rect.topLeft());
  p.scale(rect.width() / 16.0, rect.height() / 16.0);
  if (!disabled) {
    Ink halo{Qt::white, Qt::white, Qt::white, Qt::white, false, kHalo};
    Draw(p, picture, halo);
    Draw(p, picture, NormalInk(picture));
    p.restore();
    return;
  }
  Ink etched{Qt::white, Qt::white, Qt::white, Qt::white, true};
  p.save();
  p.translate(16.0 / rect.width(), 16.0 / rect.height());
  Draw(p, picture, etched);
  p.restore();
  const QColor grey(0x80, 0x80, 0x80);
  Draw(p, picture, Ink{grey, grey, grey, grey, true});
  p.restore();
}

// An icon drawn for each size and device pixel ratio it is asked for, never
// scaled from a pixmap of another size.
class DrawnIcon : public QIconEngine {
 public:
  using Painter = std::function<void(QPainter&, const QRectF&, QIcon::Mode)>;

  DrawnIcon(Painter painter, QSize designSize)
      : painter_(std::move(painter)), designSize_(designSize) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter_(*painter, QRectF(rect), mode);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    painter_(p, QRectF(QPointF(0, 0), QSizeF(size)), mode);
    return pixmap;
  }

  // `size` is already in device pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return pixmap(size, mode, state);
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {designSize_}; }
  QString key() const override { return QStringLiteral("zerbin-drawn"); }
  QIconEngine* clone() const override { return new DrawnIcon(*this); }

 private:
  Painter painter_;
  QSize designSize_;
};

}  // namespace

QIcon ButtonPicture(Picture picture, int size) {
  return QIcon(new DrawnIcon(
      [picture](QPainter& p, const QRectF& rect, QIcon::Mode mode) {
        Render(p, rect, picture, mode == QIcon::Disabled);
      },
      QSize(size, size)));
}

// Drawn from the same file the desktop installs as the program's icon.
QIcon ProgramIcon() {
  auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(":/zerbin.svg"));
  return QIcon(
      new DrawnIcon([svg](QPainter& p, const QRectF& rect, QIcon::Mode) { svg->render(&p, rect); },
                    QSize(64, 64)));
}

}  // namespace zerbin::ui
