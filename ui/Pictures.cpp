// SPDX-License-Identifier: MIT
#include "ui/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zerbin::ui {

namespace {

// The colours one image is drawn with. The disabled image draws every shape
// in grey over a white copy shifted by one pixel, the classic etched look.
struct Ink {
  QColor line;
  QColor paper;
  QColor fill;
  QColor accent;
  bool flat = false;  // no fills: the disabled image
};

Ink NormalInk(Picture picture) {
  switch (picture) {
    case Picture::OpenFolder:
      return {Qt::black, Qt::white, QColor(0xE8, 0xC0, 0x40), QColor(0xF8, 0xE0, 0x80)};
    case Picture::Floppy:
      return {Qt::black, Qt::white, QColor(0x20, 0x40, 0x90), QColor(0xB0, 0xB0, 0xB0)};
    case Picture::Scissors:
      return {Qt::black, Qt::white, QColor(0x90, 0x90, 0x90), QColor(0xC0, 0x20, 0x20)};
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
  return ink.flat ? QBrush(Qt::NoBrush) : QBrush(colour);
}

// All pictures are drawn on a 16 x 16 grid.
void Draw(QPainter& p, Picture picture, const Ink& ink) {
  p.setPen(QPen(ink.line, 1.0));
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
      QPen blade(ink.flat ? ink.line : ink.fill, 1.5);
      p.setPen(blade);
      p.drawLine(QPointF(4, 1.5), QPointF(10, 10));
      p.drawLine(QPointF(12, 1.5), QPointF(6, 10));
      p.setPen(QPen(ink.flat ? ink.line : ink.accent, 1.5));
      p.drawEllipse(QPointF(5, 12), 2.3, 2.3);
      p.drawEllipse(QPointF(11, 12), 2.3, 2.3);
      break;
    }
    case Picture::TwoSheets: {
      for (QPointF origin : {QPointF(1.5, 1.5), QPointF(6.5, 5.5)}) {
        p.setPen(QPen(ink.line, 1.0));
        p.setBrush(Fill(ink, ink.paper));
        p.drawRect(QRectF(origin, QSizeF(8, 9.5)));
        p.setPen(QPen(ink.flat ? ink.line : ink.accent, 1.0));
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
      p.setPen(QPen(ink.line, 1.2));
      p.drawLine(QPointF(11, 8), QPointF(15, 8));
      p.drawLine(QPointF(13.5, 6.5), QPointF(15, 8));
      p.drawLine(QPointF(13.5, 9.5), QPointF(15, 8));
      break;
    }
    case Picture::Up:
    case Picture::Down: {
      p.setPen(Qt::NoPen);
      p.setBrush(ink.line);
      const bool up = picture == Picture::Up;
      const double tip = up ? 4 : 12;
      const double base = up ? 11 : 5;
      p.drawPolygon(QPolygonF({{8, tip}, {13, base}, {3, base}}));
      break;
    }
  }
}

QPixmap Render(Picture picture, int size, bool disabled) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  if (!disabled) {
    Draw(p, picture, NormalInk(picture));
    return pixmap;
  }
  Ink etched{Qt::white, Qt::white, Qt::white, Qt::white, true};
  p.save();
  p.translate(16.0 / size, 16.0 / size);
  Draw(p, picture, etched);
  p.restore();
  Ink grey{QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80),
           QColor(0x80, 0x80, 0x80), true};
  Draw(p, picture, grey);
  return pixmap;
}

}  // namespace

QIcon ButtonPicture(Picture picture, int size) {
  QIcon icon;
  icon.addPixmap(Render(picture, size, false), QIcon::Normal);
  icon.addPixmap(Render(picture, size, true), QIcon::Disabled);
  return icon;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    p.setBrush(QColor(0x4A, 0x55, 0x68));
    p.drawRoundedRect(QRectF(2, 8, 60, 48), 6, 6);
    const QColor wheels[] = {QColor(0xD8, 0xB0, 0x50), QColor(0xC8, 0xC8, 0xC8),
                             QColor(0xD8, 0xB0, 0x50)};
    for (int i = 0; i < 3; ++i) {
      const QRectF wheel(8 + 17 * i, 14, 14, 36);
      p.setBrush(wheels[i]);
      p.drawRoundedRect(wheel, 3, 3);
      p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
      for (int r = 0; r < 4; ++r) {
        const double y = wheel.top() + 6 + 8 * r;
        p.drawLine(QPointF(wheel.left() + 3, y), QPointF(wheel.right() - 3, y));
      }
      p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0xFF, 0x00));
    p.drawEllipse(QPointF(32, 54), 3, 3);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace zerbin::ui
