#include "FormProbe.h"
#include "app/NodeListModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifdef TARVOLEN_ADDRESS_SANITIZER
// From the sanitizer runtime's allocator interface; GCC ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int LargeNodes = 20000;

// Bytes the program holds on the heap: what the sanitizer's allocator has
// handed out and not taken back, or glibc's chunks in use, small and mmap-ed.
std::size_t HeapInUse()
{
#ifdef TARVOLEN_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Resident memory of the process, mmap-ed blocks included.
std::size_t ResidentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGE_SIZE)) : 0;
}

// Writes `count` nodes drawn uniformly from [left, right] x [0, bottom] with a
// fixed seed; returns their positions.
std::vector<QPoint> WriteUniformNetwork(const QString& path, int count, int left, int right, int bottom, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(left, right);
    std::uniform_int_distribution<int> y(0, bottom);
    std::vector<QPoint> nodes;
    std::ofstream file(path.toStdString());
    file << count << '\n';
    for (int i = 0; i < count; ++i) {
        nodes.emplace_back(x(random), y(random));
        file << nodes.back().x() << ' ' << nodes.back().y() << '\n';
    }
    return nodes;
}

// Clicks both buttons at every pass of the message pump while it runs.
class ClickStorm {
public:
    explicit ClickStorm(FormUnderTest& test)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [&test] {
            test.Find<QAbstractButton>("Button1")->click();
            test.Find<QAbstractButton>("Button2")->click();
        });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }

private:
    QTimer timer_;
};

int RowCount(FormUnderTest& test) { return test.Find<QTreeView>("ListView1")->model()->rowCount(); }

QString Cell(FormUnderTest& test, int row, int column)
{
    const QAbstractItemModel* model = test.Find<QTreeView>("ListView1")->model();
    return model->index(row, column).data().toString();
}

// The text of a list cell as the window makes it: decimal digits, from UTF-8.
QString CellText(int value)
{
    const std::string text = std::to_string(value);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}


}  // namespace

// The window under load: a 20,000-node network opened while both buttons
// are clicked at every pump, opened twenty times in a row, and a Run after
// a Run on another network.
class WindowStressTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString large_;
    std::vector<QPoint> largeNodes_;

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        large_ = folder_.filePath("large (20000).txt");
        // About 40 neighbours a node: each network's neighbour arrays take
        // tens of megabytes, so one that is not released shows.
        largeNodes_ = WriteUniformNetwork(large_, LargeNodes, 0, 712, 712, 41);
    }

    // A click on either button while a long Open or Run pumps messages is
    // ignored however often it comes: the list gets the file's rows once and
    // the memo the lines of one operation.
    void clicksAtEveryPumpAreIgnored_data()
    {
        QTest::addColumn<bool>("duringOpen");
        QTest::newRow("during an Open") << true;
        QTest::newRow("during a Run") << false;
    }

    void clicksAtEveryPumpAreIgnored()
    {
        QFETCH(bool, duringOpen);
        FormUnderTest test;
        ClickStorm storm(test);
        QSignalSpy openClicks(test.Find<QAbstractButton>("Button1"), &QAbstractButton::clicked);
        QSignalSpy runClicks(test.Find<QAbstractButton>("Button2"), &QAbstractButton::clicked);

        if (duringOpen) {
            test.chooser.Answer(large_, [&storm](QFileDialog&) { storm.Start(); });
            test.Find<QAbstractButton>("Button1")->click();
        } else {
            test.Open(large_);
            storm.Start();
            test.Run();
        }
        storm.Stop();

        // The storm reached the buttons many times while the operation ran.
        qInfo("%lld clicks on Run, %lld on OpenFile", static_cast<long long>(runClicks.size()),
              static_cast<long long>(openClicks.size()));
        QVERIFY2(runClicks.size() > 100, qPrintable(QString::number(runClicks.size())));
        QCOMPARE(openClicks.size(), runClicks.size() + (duringOpen ? 1 : 0));
        QCOMPARE(test.chooser.Calls().size(), 1u);
        QVERIFY(test.errors.empty());
        QCOMPARE(RowCount(test), LargeNodes);
        QCOMPARE(Cell(test, LargeNodes - 1, 0), QString::number(LargeNodes - 1));
        QCOMPARE(Cell(test, LargeNodes - 1, 1), QString::number(largeNodes_.back().x()));
        const QStringList lines = test.MemoLines();
        QVERIFY(lines.front().startsWith("Average Degree"));
        QCOMPARE(lines.mid(1), duringOpen ? QStringList{} : ClickPointLines());

        // The buttons answer again once the operation has returned.
        test.Run();
        QCOMPARE(test.MemoLines(), lines + ClickPointLines());
    }

    // Every Open replaces the network and releases the one before: after 20
    // Opens of the same file the heap holds what Open 2 left plus the rows
    // of 18 more listings, and the neighbour arena one network's links.
    void twentyOpensReleaseEveryReplacedNetwork()
    {
        FormUnderTest test;
        std::size_t links = 0;
        std::size_t heapAfterSecond = 0;
        std::size_t residentAfterSecond = 0;
        for (int open = 1; open <= 20; ++open) {
            test.Open(large_);
            QVERIFY(test.errors.empty());
            const std::size_t capacity = test.form.Network().NeighbourLinks();
            if (open == 1)
                links = capacity;
            QCOMPARE(capacity, links);
            if (open == 2) {
                heapAfterSecond = HeapInUse();
                residentAfterSecond = ResidentBytes();
            }
        }
        const std::size_t heapAfterLast = HeapInUse();
        const std::size_t residentAfterLast = ResidentBytes();
        QCOMPARE(RowCount(test), 20 * LargeNodes);
        QVERIFY(links > 30u * LargeNodes);

        // What 18 more listings cost by themselves: the same rows, made the
        // way the window makes them, appended to a list of the same kind that
        // already holds two listings.
        std::size_t listGrowth = 0;
        {
            NodeListModel list;
            for (int open = 1; open <= 20; ++open) {
                if (open == 3)
                    listGrowth = HeapInUse();
                for (int i = 0; i < LargeNodes; ++i) {
                    const QPoint& at = largeNodes_[static_cast<std::size_t>(i)];
                    list.AppendRow(CellText(i), CellText(at.x()), CellText(at.y()));
                }
            }
            listGrowth = HeapInUse() - listGrowth;
        }

        const std::size_t nodeArray = LargeNodes * sizeof(Node_Attribute);
        const std::size_t arena = links * sizeof(Node_Attribute);
        const auto heapGrowth = static_cast<long long>(heapAfterLast) - static_cast<long long>(heapAfterSecond);
        const auto unexplained = heapGrowth - static_cast<long long>(listGrowth);
        qInfo("heap growth over Opens 3..20: %lld bytes; 18 listings alone: %zu; one node array: %zu; one arena: %zu",
              heapGrowth, listGrowth, nodeArray, arena);
        // A node array kept per Open would add 18 of them.
        QVERIFY2(unexplained < static_cast<long long>(nodeArray),
                 qPrintable(QString("%1 bytes more than the listings explain").arg(unexplained)));

        const auto residentGrowth = static_cast<long long>(residentAfterLast) - static_cast<long long>(residentAfterSecond);
        qInfo("resident growth over Opens 3..20: %lld bytes", residentGrowth);
        // An arena kept per Open would add 18 of them; freed heap that the
        // allocator keeps (or a sanitizer's quarantine) stays well below that.
        QVERIFY2(residentGrowth - static_cast<long long>(listGrowth) < static_cast<long long>(9 * arena),
                 qPrintable(QString("resident memory grew by %1 bytes").arg(residentGrowth)));
    }

    // Run, Open of another network, Run: the second Run decides on the second
    // network alone, exactly as a fresh window that only opens and runs it.
    // The networks lie on the two halves of the drawing, so the right half
    // shows only what the second Open and Run drew.
    void runAfterOpeningAnotherNetworkJudgesItAlone()
    {
        const QString left = folder_.filePath("left.txt");
        const QString right = folder_.filePath("right.txt");
        WriteUniformNetwork(left, 1500, 0, 240, 499, 42);
        WriteUniformNetwork(right, 1500, 260, 499, 499, 43);

        FormUnderTest both;
        both.Open(left);
        both.Run();
        both.Open(right);
        both.Run();
        FormUnderTest fresh;
        fresh.Open(right);
        fresh.Run();
        QVERIFY(both.errors.empty());
        QVERIFY(fresh.errors.empty());

        const QStringList lines = both.MemoLines();
        QCOMPARE(lines.size(), 2 * (1 + RunCentres));
        QCOMPARE(lines.mid(1 + RunCentres), fresh.MemoLines());

        const QRect rightHalf(250, 0, 250, 500);
        const QImage drawn = both.Drawing().copy(rightHalf);
        const QImage expected = fresh.Drawing().copy(rightHalf);
        QVERIFY(CountPixels(expected, expected.rect(), Qt::red) > 0);
        QVERIFY(drawn == expected);
    }
};

QTEST_MAIN(WindowStressTest)
#include "tst_WindowStress.moc"
