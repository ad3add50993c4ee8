#include <QtTest>
class TestUi : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestUi)
#include "test_ui.moc"
