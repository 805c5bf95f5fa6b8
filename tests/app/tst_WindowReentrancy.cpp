#include "FormProbe.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

enum class Busy { Opening, Running };

// Clicks both buttons from the event queue, that is at the next pass of the message pump.
void QueueClicks(FormUnderTest& test)
{
    QMetaObject::invokeMethod(test.Find<QAbstractButton>("Button1"), &QAbstractButton::click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(test.Find<QAbstractButton>("Button2"), &QAbstractButton::click, Qt::QueuedConnection);
}

}  // namespace

Q_DECLARE_METATYPE(Busy)

// A click on either button while an Open or a Run pumps messages is ignored.
class WindowReentrancyTest : public QObject {
    Q_OBJECT

private slots:
    void clicksWhileBusy_data()
    {
        QTest::addColumn<Busy>("busy");
        QTest::newRow("during an Open") << Busy::Opening;
        QTest::newRow("during a Run") << Busy::Running;
    }

    void clicksWhileBusy()
    {
        QFETCH(Busy, busy);

        FormUnderTest test;
        const QString path = FixturePath("closed_ring.txt");
        QSignalSpy openClicks(test.Find<QAbstractButton>("Button1"), &QAbstractButton::clicked);
        QSignalSpy runClicks(test.Find<QAbstractButton>("Button2"), &QAbstractButton::clicked);

        if (busy == Busy::Opening) {
            // Queued from inside the dialog, so they arrive while the file loads.
            test.chooser.Answer(path, [&test](QFileDialog&) { QueueClicks(test); });
            test.Find<QAbstractButton>("Button1")->click();
        } else {
            test.Open(path);
            QueueClicks(test);
            test.Run();
        }

        // Delivered within the handler: nothing of them is left in the queue.
        QCOMPARE(openClicks.size(), 2);
        QCOMPARE(runClicks.size(), busy == Busy::Opening ? 1 : 2);

        QCOMPARE(test.chooser.Calls().size(), 1u);
        QVERIFY(test.errors.empty());
        QCOMPARE(test.Rows().size(), 121u);
        const QStringList lines = test.MemoLines();
        const qsizetype clickPoints = lines.filter(QRegularExpression("^Click Point ")).size();
        QCOMPARE(clickPoints, busy == Busy::Opening ? 0 : 121);
        QCOMPARE(lines.size(), 1 + clickPoints);
        QVERIFY(lines.front().startsWith("Average Degree"));

        // Once the handler has ended the buttons answer again.
        test.Run();
        QCOMPARE(test.MemoLines().size(), lines.size() + 121);
    }
};

QTEST_MAIN(WindowReentrancyTest)
#include "tst_WindowReentrancy.moc"
