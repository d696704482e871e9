// SPDX-License-Identifier: MIT
// Build-time tool: renders the scalable icon into a square PNG of the given
// size, for the fixed-size folders of the hicolor icon theme.
// Usage: zerbin-render-icon IN.svg SIZE OUT.png
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("Usage: zerbin-render-icon IN.svg SIZE OUT.png\n", stderr);
    return 2;
  }
  const QString in = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[3]);
  bool ok = false;
  const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
  if (!ok || size < 1 || size > 1024) {
    std::fprintf(stderr, "zerbin-render-icon: error: bad size '%s'\n", argv[2]);
    return 2;
  }

  QSvgRenderer renderer(in);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "zerbin-render-icon: error: cannot read %s as SVG\n", argv[1]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
  }
  if (!image.save(out, "PNG")) {
    std::fprintf(stderr, "zerbin-render-icon: error: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
