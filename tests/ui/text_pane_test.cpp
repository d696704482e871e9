#include <QTest>
class T : public QObject {
  Q_OBJECT
};
QTEST_MAIN(T)
#include "text_pane_test.moc"
