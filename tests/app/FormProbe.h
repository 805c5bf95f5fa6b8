#pragma once

// What the window tests share: a window whose dialog and error box are
// answered by the test, and readers for what the window shows.

#include "app/CanvasView.h"
#include "app/TForm1.h"

#include "detect/RunDriver.h"
#include "support/Fixtures.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QRect>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTreeView>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The fixture paths as Qt text, for the window tests.
inline QString FixturePath(const QString& name) { return QString::fromStdString(FixturePath(name.toStdString())); }
inline QString FixturePath(const char* name) { return FixturePath(QString::fromUtf8(name)); }

// The node positions of a well-formed node file, read here independently of the core.
inline std::vector<QPoint> FixturePositions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    int count = 0;
    in >> count;
    std::vector<QPoint> positions(static_cast<std::size_t>(count));
    for (QPoint& position : positions) {
        int x = 0;
        int y = 0;
        in >> x >> y;
        position = {x, y};
    }
    return positions;
}

// Answers the open-file dialog from a script and notes how each call found it.
class ScriptedChooser {
public:
    struct Seen {
        QString directory;
        QString proposed;  // the first selected file as the dialog offers it
    };
    // Runs inside the dialog's place; may change the dialog or queue events.
    using Action = std::function<void(QFileDialog&)>;

    void Answer(std::optional<QString> file, Action action = {}) { script_.push_back({std::move(file), std::move(action)}); }

    FileChooser Function()
    {
        return [this](QFileDialog& dialog) -> std::optional<QString> {
            seen_.push_back({dialog.directory().absolutePath(), dialog.selectedFiles().value(0)});
            if (script_.empty())
                return std::nullopt;
            Step step = std::move(script_.front());
            script_.pop_front();
            if (step.action)
                step.action(dialog);
            return step.file;
        };
    }

    const std::vector<Seen>& Calls() const { return seen_; }

private:
    struct Step {
        std::optional<QString> file;
        Action action;
    };
    std::deque<Step> script_;
    std::vector<Seen> seen_;
};

struct ShownError {
    QString title;
    QString message;
};

// A window under test: the dialog answered by `chooser`, errors collected in `errors`.
struct FormUnderTest {
    ScriptedChooser chooser;
    std::vector<ShownError> errors;
    TForm1 form{chooser.Function(), [this](const QString& title, const QString& message) { errors.push_back({title, message}); }};

    template <typename Part>
    Part* Find(const char* name)
    {
        return form.findChild<Part*>(QString::fromLatin1(name));
    }

    // Chooses `path` in the dialog of one OpenFile click.
    void Open(const QString& path)
    {
        chooser.Answer(path);
        Find<QAbstractButton>("Button1")->click();
    }
    void Run() { Find<QAbstractButton>("Button2")->click(); }

    QStringList MemoLines()
    {
        const QString text = Find<QPlainTextEdit>("Memo1")->toPlainText();
        return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    }

    std::vector<QStringList> Rows()
    {
        const QAbstractItemModel* model = Find<QTreeView>("ListView1")->model();
        std::vector<QStringList> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows.push_back(cells);
        }
        return rows;
    }

    QImage Drawing() { return Find<CanvasView>("Image1")->Image(); }
};

// The pixels a node's mark may cover: corners (X + 2, Y + 2) and (X - 2, Y - 2), right and bottom excluded.
// The memo lines of one Run: "Click Point 0" to "Click Point 120".
inline QStringList ClickPointLines()
{
    QStringList lines;
    for (int id = 0; id < RunCentres; ++id)
        lines << "Click Point " + QString::number(id);
    return lines;
}

inline QRect NodeBox(int x, int y) { return QRect(x - 2, y - 2, 4, 4); }

inline int CountPixels(const QImage& image, const QRect& box, QColor colour)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == colour)
                ++count;
    return count;
}

inline bool AllWhite(const QImage& image) { return CountPixels(image, image.rect(), Qt::white) == image.width() * image.height(); }
