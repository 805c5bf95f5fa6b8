/*
 * Drives NodeListModel directly and compares its rows, and the rowsInserted signals it sends, with
 * what a view should get. Rows reach the model in two ways: AppendRow shows a row at once, while
 * QueueRow holds it until PublishQueued or a later AppendRow. The table-driven test plays short
 * scripts of these calls and checks that each batch arrives as one insertion. In several tests a
 * QAbstractItemModelTester watches the model's signals for breaches of the Qt model rules, so it
 * is attached before rows are added.
 */
#include "app/NodeListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// The first and last row of each insertion a view heard of.
using Insertions = QList<QPair<int, int>>;
}  // namespace

// The node list's model on its own, without a view.
class NodeListModelTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithTheThreeColumns()
    {
        NodeListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 3);
        const QStringList headers{model.headerData(0, Qt::Horizontal).toString(), model.headerData(1, Qt::Horizontal).toString(),
                                  model.headerData(2, Qt::Horizontal).toString()};
        QCOMPARE(headers, (QStringList{"ID", "X", "Y"}));
    }

    // Rows keep the order they came in, and a view hears of each one where it lands.
    void appendsRowsInOrder()
    {
        NodeListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        // The third row repeats the first, so a model that merged equal rows or ids would fail
        // here.
        const QList<QStringList> rows{{"0", "10", "20"}, {"1", "-30", "40"}, {"0", "10", "20"}};
        for (const QStringList& row : rows)
            model.AppendRow(row[0], row[1], row[2]);

        QCOMPARE(model.rowCount(), rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            // rowsInserted carries parent, first and last: arguments 1 and 2 both equal the row
            // when rows are announced singly.
            QCOMPARE(inserted[row][1].toInt(), row);
            QCOMPARE(inserted[row][2].toInt(), row);
            for (int column = 0; column < 3; ++column)
                QCOMPARE(model.index(row, column).data().toString(), rows[row][column]);
        }
    }

    void queuedRows_data()
    {
        QTest::addColumn<QStringList>("script");  // q: queue a row, p: publish, a: append a row at once
        QTest::addColumn<int>("visibleAtEnd");
        QTest::addColumn<Insertions>("insertions");

        QTest::newRow("queued rows stay hidden") << QStringList{"q", "q"} << 0 << Insertions{};
        QTest::newRow("one insertion for the batch") << QStringList{"q", "q", "q", "p"} << 3 << Insertions{{0, 2}};
        // Only the middle p has a row to publish. The first and last must send no signal, since an
        // empty insertion would be an invalid range.
        QTest::newRow("nothing queued, nothing inserted") << QStringList{"p", "q", "p", "p"} << 1 << Insertions{{0, 0}};
        QTest::newRow("batches follow each other") << QStringList{"q", "p", "q", "q", "p"} << 3 << Insertions{{0, 0}, {1, 2}};
        // An immediate row comes after the queued ones, which it brings along.
        QTest::newRow("append after queued") << QStringList{"q", "q", "a", "q"} << 3 << Insertions{{0, 2}};
    }

    // Queued rows are held back until published, then inserted in the order they came.
    void queuedRows()
    {
        QFETCH(QStringList, script);
        QFETCH(int, visibleAtEnd);
        QFETCH(Insertions, insertions);

        NodeListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        int added = 0;
        for (const QString& step : script) {
            // The id is the number of rows added before, so a row's id must equal its final
            // position; that makes the order checkable at the end.
            const QString id = QString::number(added);
            if (step == "q") {
                model.QueueRow(id, id + "x", id + "y");
                ++added;
            } else if (step == "a") {
                model.AppendRow(id, id + "x", id + "y");
                ++added;
            } else {
                model.PublishQueued();
            }
        }

        QCOMPARE(model.rowCount(), visibleAtEnd);
        // For the script q, q, a, q four rows are added and three are visible, which leaves one
        // queued.
        QCOMPARE(model.QueuedRows(), added - visibleAtEnd);
        // The signals are reduced to first and last row, so the comparison also fails on an extra,
        // missing or split insertion.
        Insertions seen;
        for (const QList<QVariant>& signal : inserted)
            seen.append({signal[1].toInt(), signal[2].toInt()});
        QCOMPARE(seen, insertions);

        // Publishing what is left shows that rows still queued at the script's end were neither
        // lost nor reordered.
        model.PublishQueued();
        QCOMPARE(model.rowCount(), added);
        QCOMPARE(model.QueuedRows(), 0);
        for (int row = 0; row < added; ++row) {
            const QString id = QString::number(row);
            QCOMPARE(model.index(row, 0).data().toString(), id);
            QCOMPARE(model.index(row, 1).data().toString(), id + "x");
            QCOMPARE(model.index(row, 2).data().toString(), id + "y");
        }
    }

    // A flat table: no row has children, and only the display role carries text.
    void isFlat()
    {
        NodeListModel model;
        model.AppendRow("0", "1", "2");
        const QModelIndex cell = model.index(0, 0);
        // Qt asks for the row count under a cell as well; anything but 0 there would make the
        // table a tree.
        QCOMPARE(model.rowCount(cell), 0);
        QCOMPARE(model.columnCount(cell), 0);
        QVERIFY(!model.data(cell, Qt::EditRole).isValid());
    }

    void holdsALargeNetwork()
    {
        NodeListModel model;
        // Appended one by one, each with its own insertion. The last row has id 99999 and, as
        // 99999 / 500 rounds down, "199" in its third column.
        constexpr int count = 100'000;
        for (int i = 0; i < count; ++i)
            model.AppendRow(QString::number(i), QString::number(i % 500), QString::number(i / 500));
        QCOMPARE(model.rowCount(), count);
        QCOMPARE(model.index(count - 1, 0).data().toString(), QString::number(count - 1));
        QCOMPARE(model.index(count - 1, 2).data().toString(), QString::number((count - 1) / 500));
    }
};

QTEST_APPLESS_MAIN(NodeListModelTest)
#include "tst_NodeListModel.moc"
