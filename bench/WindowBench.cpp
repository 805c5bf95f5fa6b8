// The main window under load, on whatever platform Qt is given (the offscreen
// one when none is set): the window is shown and driven through its buttons,
// its file dialog answered in place, so every pump, repaint and list row of a
// real Open or Run is part of the figure.
//
//   tarvolen_window_bench [--runs N] [--case TEXT]
//
// Prints one line per case: its name, the median of N runs in seconds (wall
// clock, steady_clock), the number of runs and the fastest and slowest run.
// --case keeps only the cases whose name contains TEXT.

#include "app/CanvasView.h"
#include "app/TForm1.h"

#include "generate/NetworkGenerator.h"
#include "generate/NodeFileWriter.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The large network's size; --large sets it.
int LargeNodes = 1000000;

// A shown window whose dialog always answers with one file. An error box
// becomes an exception once the click has returned, so that a fault cannot
// pass as a fast run.
class DrivenWindow {
public:
    explicit DrivenWindow(QString file)
        : file_(std::move(file)),
          form_([this](QFileDialog&) -> std::optional<QString> { return file_; },
                [this](const QString& title, const QString& message) { error_ = title + QStringLiteral(": ") + message; })
    {
        form_.show();
        QCoreApplication::processEvents();
    }

    void Open() { Click("Button1"); }
    void Run() { Click("Button2"); }

    int Rows() { return Part<QTreeView>("ListView1").model()->rowCount(); }

    // What a user does with a long list: scroll to its end and back, the
    // list repainted at each end, and the drawing repainted.
    void ScrollAndRepaint()
    {
        auto& list = Part<QTreeView>("ListView1");
        list.scrollToBottom();
        list.viewport()->repaint();
        list.scrollToTop();
        list.viewport()->repaint();
        Part<CanvasView>("Image1").repaint();
    }

private:
    template <typename Widget>
    Widget& Part(const char* name)
    {
        auto* part = form_.findChild<Widget*>(QString::fromLatin1(name));
        if (!part)
            throw std::runtime_error(std::string("the window has no ") + name);
        return *part;
    }

    void Click(const char* button)
    {
        Part<QAbstractButton>(button).click();
        if (error_)
            throw std::runtime_error(error_->toStdString());
    }

    QString file_;
    std::optional<QString> error_;
    TForm1 form_;
};

using Step = std::function<void(DrivenWindow&)>;

struct Case {
    std::string name;
    bool large;    // the generated large network rather than the sample
    Step prepare;  // on the same window, before the clock starts
    Step measured;
};

struct Figures {
    std::string name;
    std::vector<double> seconds;
};

// Times a case on a fresh window `runs` times.
Figures Measure(const Case& measure, int runs, const QString& file)
{
    Figures figures{measure.name, {}};
    for (int run = 0; run < runs; ++run) {
        DrivenWindow window(file);
        if (measure.prepare)
            measure.prepare(window);
        const auto start = std::chrono::steady_clock::now();
        measure.measured(window);
        const auto stop = std::chrono::steady_clock::now();
        figures.seconds.push_back(std::chrono::duration<double>(stop - start).count());
    }
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void Print(const std::vector<Figures>& table)
{
    std::printf("%-36s %14s %5s %10s %10s\n", "case", "median s", "runs", "min s", "max s");
    for (const Figures& row : table) {
        const auto [low, high] = std::minmax_element(row.seconds.begin(), row.seconds.end());
        std::printf("%-36s %14.4f %5zu %10.4f %10.4f\n", row.name.c_str(), Median(row.seconds), row.seconds.size(), *low, *high);
    }
}

// A uniform network at the density of the sample (1,500 nodes in 400 x 400), seed 1.
QString WriteLargeNetwork(const QTemporaryDir& dir)
{
    GenerateOptions options;
    options.Nodes = LargeNodes;
    options.Width = options.Height = static_cast<int>(std::lround(400.0 * std::sqrt(LargeNodes / 1500.0)));
    options.Seed = 1;
    const QString path = dir.filePath(QStringLiteral("Node_%1.txt").arg(LargeNodes));
    std::ofstream out(path.toStdString());
    WriteNodeFile(out, GenerateNetwork(options));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

void ExpectRows(DrivenWindow& window, int rows)
{
    if (window.Rows() != rows)
        throw std::runtime_error("the list holds " + std::to_string(window.Rows()) + " rows, not " + std::to_string(rows));
}

struct Options {
    int runs = 5;
    std::string only;
    int large = LargeNodes;
};

Options OptionsFrom(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc || (option != "--runs" && option != "--case" && option != "--large"))
            throw std::runtime_error("usage: tarvolen_window_bench [--runs N] [--case TEXT] [--large NODES]");
        const std::string value = argv[++i];
        if (option == "--runs")
            options.runs = std::max(1, std::atoi(value.c_str()));
        else if (option == "--large")
            options.large = std::max(1, std::atoi(value.c_str()));
        else
            options.only = value;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvolen"));

    try {
        const Options options = OptionsFrom(argc, argv);
        LargeNodes = options.large;
        const std::string large = std::to_string(LargeNodes);
        const auto open = [](int rows) {
            return [rows](DrivenWindow& window) {
                window.Open();
                ExpectRows(window, rows);
            };
        };
        const std::vector<Case> cases{
            {"open 1500 + run", false, {}, [open](DrivenWindow& window) { open(1500)(window); window.Run(); }},
            {"open 1500", false, {}, open(1500)},
            {"run 1500 (after open)", false, open(1500), [](DrivenWindow& window) { window.Run(); }},
            {"open " + large, true, {}, open(LargeNodes)},
            {"run " + large + " (after open)", true, open(LargeNodes), [](DrivenWindow& window) { window.Run(); }},
            {"scroll + repaint, " + large + " rows", true, open(LargeNodes), [](DrivenWindow& window) { window.ScrollAndRepaint(); }},
        };

        const QString sample = QStringLiteral(TARVOLEN_SAMPLES "/Node_1500 (400x400).txt");
        QTemporaryDir dir;
        std::optional<QString> largeFile;
        std::vector<Figures> table;
        for (const Case& measure : cases) {
            if (measure.name.find(options.only) == std::string::npos)
                continue;
            if (measure.large && !largeFile) {
                if (!dir.isValid())
                    throw std::runtime_error("no temporary folder");
                largeFile = WriteLargeNetwork(dir);
            }
            // The large network takes a while per run; three runs give its median.
            const int runs = measure.large ? std::min(options.runs, 3) : options.runs;
            table.push_back(Measure(measure, runs, measure.large ? *largeFile : sample));
        }
        Print(table);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvolen_window_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
