#include "FormProbe.h"
#include "support/RecordingDisplay.h"

#include "app/FramePacer.h"
#include "app/NodeListModel.h"
#include "app/WindowDisplay.h"
#include "network/NodeLoader.h"
#include "network/OpenNetwork.h"
#include "detect/RunDriver.h"
#include "draw/ImageCanvas.h"

#include "generate/NetworkGenerator.h"
#include "generate/NodeFileWriter.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <limits>
#include <random>

namespace {

using namespace std::chrono_literals;
using TimePoint = FramePacer::Clock::time_point;

// The smallest rectangle holding every pixel of `area` that is not white; empty when all are.
QRect DrawnPixels(const QImage& image, QRect area = {})
{
    area = area.isNull() ? image.rect() : area & image.rect();
    const QRgb white = QColor(Qt::white).rgb();
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != white)
                drawn = drawn.united(QRect(x, y, 1, 1));
    return drawn;
}

// What the screen shows of `part`: the pixels its window last handed to the
// platform, as opposed to what a fresh paint of the widget would give.
QImage OnScreen(QWidget& part)
{
    QWidget* window = part.window();
    const QPoint at = part.mapTo(window, QPoint(0, 0));
    const QPixmap shot = window->screen()->grabWindow(window->winId(), at.x(), at.y(), part.width(), part.height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Lets the repaints that were asked for happen.
void DeliverRepaints()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// Records a value at every pass of the event loop: a queued call that queues itself again.
class PumpProbe : public QObject {
public:
    explicit PumpProbe(std::function<int()> read) : read_(std::move(read)) {}

    void Start()
    {
        running_ = true;
        Queue();
    }
    void Stop() { running_ = false; }
    const QList<int>& Seen() const { return seen_; }

private:
    void Queue()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!running_)
                    return;
                seen_.append(read_());
                Queue();
            },
            Qt::QueuedConnection);
    }

    std::function<int()> read_;
    QList<int> seen_;
    bool running_ = false;
};

// The window's parts that a WindowDisplay draws on and lists into, in one shown window.
struct DisplayParts {
    QWidget window;
    CanvasView* image = new CanvasView(&window);
    NodeListModel* list = new NodeListModel(&window);
    QTreeView* view = new QTreeView(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);

    DisplayParts()
    {
        window.resize(700, 520);
        image->setGeometry(0, 0, ImageCanvas::Side, ImageCanvas::Side);
        view->setGeometry(510, 0, 180, 400);
        view->setUniformRowHeights(true);
        view->setModel(list);
        memo->setGeometry(510, 410, 180, 100);
    }
};

// Positions in and just around the picture, from a fixed seed.
std::vector<NodePosition> ScatteredPositions(int count)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> coordinate(-3, ImageCanvas::Side + 3);
    std::vector<NodePosition> positions(static_cast<std::size_t>(count));
    for (NodePosition& position : positions)
        position = {coordinate(random), coordinate(random)};
    return positions;
}

QString WriteGenerated(const QTemporaryDir& dir, int nodes, int side)
{
    GenerateOptions options;
    options.Nodes = nodes;
    options.Width = options.Height = side;
    options.Seed = 1;
    const QString path = dir.filePath(QStringLiteral("generated.txt"));
    std::ofstream out(path.toStdString());
    WriteNodeFile(out, GenerateNetwork(options));
    out.close();
    return out ? path : QString();
}

}  // namespace

// How the window keeps up with an Open or a Run that pumps after every node:
// when the drawing and the list reach the screen, and that all of them do.
class WindowFramesTest : public QObject {
    Q_OBJECT

private slots:
    void pacer_data()
    {
        // Each step: "<ms> due" / "<ms> wait" for Due() at that time, "<ms> done" for FrameDone().
        QTest::addColumn<QStringList>("steps");

        QTest::newRow("the first pump is due") << QStringList{"0 due", "0 done"};
        QTest::newRow("one frame per interval") << QStringList{"0 due", "1 done", "15 wait", "16 due", "16 done", "31 wait", "32 due"};
        QTest::newRow("a costly frame pushes the next one out") << QStringList{"0 due", "10 done", "39 wait", "40 due"};
        QTest::newRow("a second done changes nothing") << QStringList{"0 due", "2 done", "20 done", "20 due"};
        QTest::newRow("a clock that stands still") << QStringList{"5 due", "5 done", "5 wait", "5 wait"};
        QTest::newRow("after a long pause at once") << QStringList{"0 due", "0 done", "1000 due", "1001 done", "1016 due"};
    }

    void pacer()
    {
        QFETCH(QStringList, steps);
        TimePoint now;
        FramePacer pacer([&now] { return now; });
        for (const QString& step : steps) {
            const QStringList parts = step.split(' ');
            now = TimePoint(std::chrono::milliseconds(parts[0].toInt()));
            if (parts[1] == "done")
                pacer.FrameDone();
            else
                QVERIFY2(pacer.Due() == (parts[1] == "due"), qPrintable(step));
        }
    }

    void canvasNotesWhatChanged_data()
    {
        QTest::addColumn<qint64>("x1");
        QTest::addColumn<qint64>("y1");
        QTest::addColumn<qint64>("x2");
        QTest::addColumn<qint64>("y2");
        QTest::addColumn<bool>("farAway");  // nothing may be noted

        constexpr qint64 huge = std::numeric_limits<qint64>::max() / 2;
        QTest::newRow("inside") << qint64{102} << qint64{102} << qint64{98} << qint64{98} << false;
        QTest::newRow("corners swapped") << qint64{98} << qint64{98} << qint64{102} << qint64{102} << false;
        QTest::newRow("wide") << qint64{300} << qint64{120} << qint64{200} << qint64{100} << false;
        QTest::newRow("over the top left") << qint64{1} << qint64{1} << qint64{-3} << qint64{-3} << false;
        QTest::newRow("over the bottom right") << qint64{501} << qint64{501} << qint64{497} << qint64{497} << false;
        QTest::newRow("the last pixels only") << qint64{502} << qint64{502} << qint64{498} << qint64{498} << false;
        QTest::newRow("flat and long") << qint64{528} << qint64{451} << qint64{56} << qint64{455} << false;
        QTest::newRow("one pixel high") << qint64{40} << qint64{40} << qint64{10} << qint64{41} << false;
        QTest::newRow("far beyond") << huge << huge << huge - 4 << huge - 4 << true;
        QTest::newRow("far before") << -huge << -huge << -huge - 4 << -huge - 4 << true;
    }

    // An ellipse notes every pixel it changed, within the picture, and asking
    // for their repaint forgets them.
    void canvasNotesWhatChanged()
    {
        QFETCH(qint64, x1);
        QFETCH(qint64, y1);
        QFETCH(qint64, x2);
        QFETCH(qint64, y2);
        QFETCH(bool, farAway);

        CanvasView canvas;
        canvas.SetPenColour(PenColour::Red);
        canvas.Ellipse(x1, y1, x2, y2);
        const QRect changed = DrawnPixels(canvas.Image());
        const QRect noted = canvas.Unshown();
        QVERIFY(QRect(QPoint(0, 0), canvas.Image().size()).contains(noted) || noted.isEmpty());
        QVERIFY2(noted.contains(changed) || changed.isEmpty(), qPrintable(QStringLiteral("changed %1,%2 %3x%4")
                                                                              .arg(changed.x())
                                                                              .arg(changed.y())
                                                                              .arg(changed.width())
                                                                              .arg(changed.height())));
        if (farAway)
            QVERIFY(noted.isEmpty());
        else
            QVERIFY(!changed.isEmpty());

        canvas.ShowPainted();
        QVERIFY(canvas.Unshown().isEmpty());
    }

    // Every ellipse up to 40 pixels a side, with either pen and brush, notes
    // all the pixels it changed: the small ones noted by their own rectangle
    // and the larger ones by the whole picture.
    void canvasNotesWhatChangedAtEverySize()
    {
        constexpr int at = 200;
        for (int style = 0; style < 2; ++style) {
            for (int width = 1; width <= 40; ++width) {
                for (int height = 1; height <= 40; ++height) {
                    CanvasView canvas;
                    canvas.SetPenColour(style == 0 ? PenColour::Black : PenColour::Red);
                    canvas.SetBrushStyle(style == 0 ? BrushStyle::Solid : BrushStyle::BDiagonal);
                    canvas.Ellipse(at + width, at + height, at, at);
                    const QRect changed = DrawnPixels(canvas.Image(), QRect(at - 20, at - 20, 80, 80));
                    QVERIFY2(canvas.Unshown().contains(changed) || changed.isEmpty(),
                             qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
                }
            }
        }
    }

    void displayPacing_data()
    {
        QTest::addColumn<int>("msPerNode");
        QTest::addColumn<QList<int>>("rowsAtPumps");

        QTest::newRow("every pump a frame") << 16 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("every fourth pump") << 5 << QList<int>{0, 0, 0, 0, 4, 4, 4, 4, 8, 8};
        QTest::newRow("only the first pump") << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }

    // The loader pumps once per node, before the node's row. Every pump runs
    // the event loop; the rows listed so far reach the list at the pumps where
    // a frame is due, and all of them, with every pixel drawn, at ShowAll.
    void displayPacing()
    {
        QFETCH(int, msPerNode);
        QFETCH(QList<int>, rowsAtPumps);

        DisplayParts parts;
        // Time passes with the nodes loaded, never within a pump.
        const auto now = [&parts, msPerNode] {
            return TimePoint(std::chrono::milliseconds(msPerNode) * (parts.list->rowCount() + parts.list->QueuedRows()));
        };
        WindowDisplay display(parts.window, *parts.image, *parts.list, *parts.memo, FramePacer(now));
        const std::vector<NodePosition> positions = ScatteredPositions(static_cast<int>(rowsAtPumps.size()));
        NetworkState network;

        PumpProbe probe([&parts] { return parts.list->rowCount(); });
        probe.Start();
        LoadNodes(network, positions, display);
        probe.Stop();
        QCOMPARE(probe.Seen(), rowsAtPumps);

        const int listed = static_cast<int>(positions.size());
        QCOMPARE(parts.list->rowCount() + parts.list->QueuedRows(), listed);
        QVERIFY(parts.list->rowCount() < listed);
        QVERIFY(!parts.image->Unshown().isEmpty());

        display.ShowAll();
        QCOMPARE(parts.list->rowCount(), listed);
        QCOMPARE(parts.list->QueuedRows(), 0);
        for (int row = 0; row < listed; ++row) {
            const NodePosition& position = positions[static_cast<std::size_t>(row)];
            QCOMPARE(parts.list->index(row, 0).data().toString(), QString::number(row));
            QCOMPARE(parts.list->index(row, 1).data().toString(), QString::number(position.X));
            QCOMPARE(parts.list->index(row, 2).data().toString(), QString::number(position.Y));
        }
        QVERIFY(parts.image->Unshown().isEmpty());
    }

    void screenShowsEveryEllipse_data()
    {
        QTest::addColumn<int>("msPerNode");
        QTest::newRow("a frame per node") << 16;
        QTest::newRow("a frame now and then") << 5;
        QTest::newRow("one frame, then all at the end") << 0;
    }

    // Only the noted pixels are repainted: whatever the frames, the screen
    // ends up showing exactly the drawing.
    void screenShowsEveryEllipse()
    {
        QFETCH(int, msPerNode);

        DisplayParts parts;
        parts.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parts.window));
        DeliverRepaints();
        const auto now = [&parts, msPerNode] {
            return TimePoint(std::chrono::milliseconds(msPerNode) * (parts.list->rowCount() + parts.list->QueuedRows()));
        };
        WindowDisplay display(parts.window, *parts.image, *parts.list, *parts.memo, FramePacer(now));
        NetworkState network;

        LoadNodes(network, ScatteredPositions(300), display);
        display.ShowAll();
        DeliverRepaints();

        const QImage drawing = parts.image->Image();
        QVERIFY(!AllWhite(drawing));
        QVERIFY(OnScreen(*parts.image) == drawing);
    }

    void windowShowsTheDrawing_data()
    {
        QTest::addColumn<QString>("file");  // a fixture, or "generated"
        QTest::addColumn<int>("opens");
        QTest::addColumn<bool>("run");

        QTest::newRow("closed ring, open") << "closed_ring.txt" << 1 << false;
        QTest::newRow("closed ring, open and run") << "closed_ring.txt" << 1 << true;
        QTest::newRow("open chain, two opens and a run") << "open_chain.txt" << 2 << true;
        QTest::newRow("generated, over the edges, open and run") << "generated" << 1 << true;
    }

    // The window draws and lists what the same calls give on a plain canvas,
    // and the screen shows that drawing, once the handlers are over.
    void windowShowsTheDrawing()
    {
        QFETCH(QString, file);
        QFETCH(int, opens);
        QFETCH(bool, run);

        QTemporaryDir dir;
        // 3,000 nodes over 520 x 520: some lie partly or wholly outside the picture.
        const QString path = file == "generated" ? WriteGenerated(dir, 3000, 520) : FixturePath(file);
        QVERIFY(!path.isEmpty());

        NetworkState network;
        // The same calls as the window gets, made by the core on a network of its own.
        RecordingDisplay reference;
        FormUnderTest test;
        test.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&test.form));
        DeliverRepaints();
        for (int open = 0; open < opens; ++open) {
            OpenNetwork(network, path.toStdString(), reference);
            test.Open(path);
        }
        if (run) {
            DetectBoundaries(network, reference);
            test.Run();
        }
        QVERIFY(test.errors.empty());

        std::vector<QStringList> rows;
        for (const RecordingDisplay::Row& row : reference.Rows())
            rows.push_back({QString::fromStdString(row.Caption), QString::fromStdString(row.X), QString::fromStdString(row.Y)});
        QVERIFY(test.Rows() == rows);
        ImageCanvas canvas;
        canvas.Replay(reference.Ellipses());
        const QImage expected = canvas.Image();
        QVERIFY(test.Drawing() == expected);
        if (run)
            QVERIFY(CountPixels(expected, expected.rect(), Qt::red) > 0);
        DeliverRepaints();
        QVERIFY(OnScreen(*test.Find<CanvasView>("Image1")) == expected);
    }
};

QTEST_MAIN(WindowFramesTest)
#include "tst_WindowFrames.moc"
