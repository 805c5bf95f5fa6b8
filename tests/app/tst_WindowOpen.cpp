#include "FormProbe.h"

#include "network/DegreeText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString AverageLabel = QStringLiteral("Average Degree\uFF1A ");

// closed_ring.txt: nodes 0..8 have the degrees 4, 3, 3, 3, 3, 2, 2, 2, 2; the other 112 none.
constexpr double ClosedRingDegreeSum = 24.0;
constexpr int ClosedRingNodes = 121;

QString AverageText(double degreeSum, int nodeCount)
{
    return QString::fromStdString(AverageDegreeText(degreeSum, nodeCount, QLocale::system().decimalPoint().toStdString()));
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything an Open may change, to tell whether one changed it.
struct Shown {
    QString caption;
    std::vector<QStringList> rows;
    QStringList memo;
    QImage drawing;
    const Node_Attribute* nodes;
    int nodeCount;

    static Shown Of(FormUnderTest& test)
    {
        return {test.form.windowTitle(), test.Rows(), test.MemoLines(), test.Drawing(), test.form.Network().Nodes,
                test.form.Network().NodeCount};
    }
};

void CompareAllButCaption(const Shown& now, const Shown& before)
{
    QVERIFY(now.rows == before.rows);
    QCOMPARE(now.memo, before.memo);
    QVERIFY(now.drawing == before.drawing);
    QCOMPARE(now.nodes, before.nodes);
    QCOMPARE(now.nodeCount, before.nodeCount);
}

}  // namespace

// "OpenFile": the dialog, reading a node file into the window, and the faults on the way.
class WindowOpenTest : public QObject {
    Q_OBJECT

private slots:
    // The dialog of an Open belongs to the window while it asks, and is gone after.
    void dialogSettings()
    {
        FormUnderTest test;
        QString title;
        QStringList filters;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
        QFileDialog::FileMode fileMode = QFileDialog::Directory;
        bool ownDialog = false;
        QObject* parent = nullptr;
        QString name;
        test.chooser.Answer(std::nullopt, [&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            acceptMode = dialog.acceptMode();
            fileMode = dialog.fileMode();
            ownDialog = dialog.testOption(QFileDialog::DontUseNativeDialog);
            parent = dialog.parent();
            name = dialog.objectName();
        });
        QCOMPARE(test.Find<QFileDialog>("OpenDialog1"), nullptr);
        test.Find<QAbstractButton>("Button1")->click();
        QCOMPARE(name, "OpenDialog1");
        QCOMPARE(parent, &test.form);
        QCOMPARE(title, "Open Sample File");
        QCOMPARE(filters, QStringList{"*.txt (*.txt)"});
        QCOMPARE(acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(fileMode, QFileDialog::AnyFile);
        QVERIFY(ownDialog);
        QCOMPARE(test.Find<QFileDialog>("OpenDialog1"), nullptr);
    }

    // The program's folder and the default name until a file is chosen; the
    // chosen file's full path after that. Cancelling changes nothing.
    void proposedFile()
    {
        FormUnderTest test;
        const QString programFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath();
        const QString fixture = FixturePath("closed_ring.txt");

        // The user wanders off to another folder and cancels; the next click starts over.
        test.chooser.Answer(std::nullopt, [](QFileDialog& dialog) { dialog.setDirectory(QDir::rootPath()); });
        test.Find<QAbstractButton>("Button1")->click();
        const Shown atStart = Shown::Of(test);
        QCOMPARE(atStart.caption, "Tarvolen");
        QVERIFY(atStart.rows.empty());
        QVERIFY(atStart.memo.isEmpty());
        QVERIFY(AllWhite(atStart.drawing));
        QCOMPARE(atStart.nodes, nullptr);

        test.Open(fixture);
        const Shown opened = Shown::Of(test);

        test.chooser.Answer(std::nullopt);
        test.Find<QAbstractButton>("Button1")->click();
        const Shown afterCancel = Shown::Of(test);
        QCOMPARE(afterCancel.caption, opened.caption);
        CompareAllButCaption(afterCancel, opened);

        const auto& calls = test.chooser.Calls();
        QCOMPARE(calls.size(), 3u);
        for (std::size_t call = 0; call < 2; ++call) {
            QCOMPARE(calls[call].directory, programFolder);
            QCOMPARE(calls[call].proposed, QDir(programFolder).filePath(TForm1::DefaultFileName));
        }
        QCOMPARE(calls[2].proposed, fixture);
        QCOMPARE(calls[2].directory, QFileInfo(fixture).absolutePath());
        QVERIFY(test.errors.empty());
    }

    // A whole file through the dialog: list, drawing, average line and caption.
    // The name has blanks, brackets and a non-ASCII letter, all of which must reach the reader unchanged.
    void opensANodeFile()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, QStringLiteral("N\u0153ud_121 (400x400).txt"), ReadAll(FixturePath("closed_ring.txt")));
        QVERIFY(!path.isEmpty());
        const std::vector<QPoint> positions = FixturePositions(path);
        QCOMPARE(positions.size(), std::size_t{ClosedRingNodes});

        FormUnderTest test;
        test.Open(path);
        QVERIFY(test.errors.empty());

        const std::vector<QStringList> rows = test.Rows();
        QCOMPARE(rows.size(), positions.size());
        QCOMPARE(rows[0], (QStringList{"0", "200", "200"}));
        for (std::size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i], (QStringList{QString::number(i), QString::number(positions[i].x()), QString::number(positions[i].y())}));

        const QString average = AverageLabel + AverageText(ClosedRingDegreeSum, ClosedRingNodes);
        QCOMPARE(test.MemoLines(), QStringList{average});
        QCOMPARE(test.form.windowTitle(), "Tarvolen   400 " + average);

        // A black outline at every node, and nothing drawn anywhere else.
        const QImage drawing = test.Drawing();
        QImage unmarked = drawing;
        for (const QPoint& node : positions) {
            const QRect box = NodeBox(node.x(), node.y());
            QVERIFY(CountPixels(drawing, box, Qt::black) > 0);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (unmarked.valid(x, y))
                        unmarked.setPixelColor(x, y, Qt::white);
        }
        QVERIFY(AllWhite(unmarked));
        QCOMPARE(CountPixels(drawing, drawing.rect(), Qt::red), 0);

        // The widget shows the canvas it drew on.
        QVERIFY(test.Find<CanvasView>("Image1")->grab().toImage().convertToFormat(drawing.format()) == drawing);
    }

    // An Open adds to what the window shows; the list restarts at 0.
    void opensTwice()
    {
        const QString path = FixturePath("closed_ring.txt");
        FormUnderTest test;
        test.Open(path);
        const QImage once = test.Drawing();
        test.Open(path);
        QVERIFY(test.errors.empty());

        const std::vector<QStringList> rows = test.Rows();
        QCOMPARE(rows.size(), 2u * ClosedRingNodes);
        for (std::size_t i = 0; i < ClosedRingNodes; ++i)
            QCOMPARE(rows[i + ClosedRingNodes], rows[i]);
        QCOMPARE(rows[ClosedRingNodes][0], "0");

        const QString average = AverageLabel + AverageText(ClosedRingDegreeSum, ClosedRingNodes);
        QCOMPARE(test.MemoLines(), (QStringList{average, average}));
        const QString suffix = "   " + path.left(3) + " " + average;
        QVERIFY(!path.contains('('));
        QCOMPARE(test.form.windowTitle(), "Tarvolen" + suffix + suffix);
        QVERIFY(test.Drawing() == once);
    }

    void badFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("stopAdded");

        QTest::newRow("not a number") << true << QByteArray("3\n1 2\n3 x\n") << true;
        QTest::newRow("too few pairs") << true << QByteArray("3\n1 2\n3 4\n") << true;
        // This message ends in ")", which sorts before the stop: none is added.
        QTest::newRow("empty file") << true << QByteArray("") << false;
        QTest::newRow("missing file") << false << QByteArray() << true;
    }

    // The error names the file (with the stop rule applied); only the caption suffix
    // was added before the fault, and the window works on afterwards.
    void badFile()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, stopAdded);

        QTemporaryDir dir;
        const QString bad = exists ? WriteFile(dir, "bad.txt", content) : dir.filePath("missing.txt");
        QVERIFY(!bad.isEmpty());

        FormUnderTest test;
        test.Open(FixturePath("closed_ring.txt"));
        const Shown before = Shown::Of(test);
        test.Open(bad);

        QCOMPARE(test.errors.size(), 1u);
        QCOMPARE(test.errors[0].title, "Tarvolen");
        QVERIFY2(test.errors[0].message.count(bad) == 1, qPrintable(test.errors[0].message));
        QCOMPARE(test.errors[0].message.endsWith('.'), stopAdded);
        const Shown after = Shown::Of(test);
        QCOMPARE(after.caption, before.caption + "   " + bad.left(3));
        CompareAllButCaption(after, before);

        test.Open(FixturePath("closed_ring.txt"));
        QCOMPARE(test.errors.size(), 1u);
        QCOMPARE(test.Rows().size(), 2u * ClosedRingNodes);
        QCOMPARE(test.MemoLines().size(), 2);
    }

    // A network without nodes has no average degree.
    void emptyNetwork()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, "none.txt", "0\n");
        FormUnderTest test;
        test.Open(path);

        QCOMPARE(test.errors.size(), 1u);
        QCOMPARE(test.errors[0].title, "Tarvolen");
        QCOMPARE(test.errors[0].message, "Invalid floating point operation.");
        QVERIFY(test.MemoLines().isEmpty());
        QVERIFY(test.Rows().empty());
        QVERIFY(AllWhite(test.Drawing()));
        QCOMPARE(test.form.windowTitle(), "Tarvolen   " + path.left(3));
    }
};

QTEST_MAIN(WindowOpenTest)
#include "tst_WindowOpen.moc"
