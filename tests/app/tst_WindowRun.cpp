/*
 * Opens fixture networks in the form, runs the judgement and checks what reaches the memo, the
 * drawing and the list. Qt Test calls marks_data() before marks(), which then runs once per row
 * and looks at the pixels around that row's node. The other tests cover a repeated Run and a Run
 * with no network open. Each test function call builds its own FormUnderTest, so nothing drawn or
 * logged carries over.
 */
#include "FormProbe.h"

#include <QTest>

namespace {



}  // namespace

// "Run": one line per judged node, a red mark on every boundary node.
class WindowRunTest : public QObject {
    Q_OBJECT

private slots:
    void marks_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("node");
        QTest::addColumn<bool>("boundary");

        QTest::newRow("closed ring, centre") << "closed_ring.txt" << 0 << false;
        QTest::newRow("closed ring, neighbour") << "closed_ring.txt" << 1 << true;
        QTest::newRow("closed ring, isolated") << "closed_ring.txt" << 120 << true;
        QTest::newRow("three sets, centre") << "three_sets.txt" << 0 << true;
        QTest::newRow("open chain, centre") << "open_chain.txt" << 0 << true;
    }

    void marks()
    {
        QFETCH(QString, fixture);
        QFETCH(int, node);
        QFETCH(bool, boundary);

        const QString path = FixturePath(fixture);
        // The index counts from zero, so the row with node 120 looks at the 121st position of the
        // closed ring.
        const QPoint at = FixturePositions(path).at(static_cast<std::size_t>(node));
        FormUnderTest test;
        test.Open(path);
        const QStringList opened = test.MemoLines();
        QCOMPARE(opened.size(), 1);
        test.Run();

        QVERIFY(test.errors.empty());
        QCOMPARE(test.MemoLines(), opened + ClickPointLines());
        const QImage drawing = test.Drawing();
        const QRect box = NodeBox(at.x(), at.y());
        if (boundary) {
            QVERIFY(CountPixels(drawing, box, Qt::red) > 0);
        } else {
            // An empty drawing would have no red either, so the black pixels prove that the node
            // was drawn at all.
            QCOMPARE(CountPixels(drawing, box, Qt::red), 0);
            QVERIFY(CountPixels(drawing, box, Qt::black) > 0);
        }
    }

    // A second Run decides as the first did and writes its own lines.
    void repeatedRun()
    {
        FormUnderTest test;
        test.Open(FixturePath("closed_ring.txt"));
        const QStringList opened = test.MemoLines();
        test.Run();
        const QImage first = test.Drawing();
        test.Run();

        QVERIFY(test.errors.empty());
        QVERIFY(test.Drawing() == first);
        QCOMPARE(test.MemoLines(), opened + ClickPointLines() + ClickPointLines());
        // Two Runs double the memo's lines but must not append to the list.
        QCOMPARE(test.Rows().size(), std::size_t{RunCentres});
    }

    // Without a network a Run does nothing at all.
    void runBeforeOpen()
    {
        FormUnderTest test;
        test.Run();
        QVERIFY(test.errors.empty());
        QVERIFY(test.MemoLines().isEmpty());
        QVERIFY(AllWhite(test.Drawing()));
        QVERIFY(test.Rows().empty());
        QCOMPARE(test.form.windowTitle(), "Tarvolen");
    }
};

QTEST_MAIN(WindowRunTest)
#include "tst_WindowRun.moc"
