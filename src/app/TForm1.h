#pragma once

// The main window: a thin class over TForm1.ui with the two button handlers.
// docs/architecture.md tells how it hands the work to the core.
//
// Each Open makes its own dialog and destroys it as soon as the choice is
// made: the dialog's name completer reads folders in the background, and a
// dialog kept for the next Open would let a late folder read pop the
// completion list up over the window after the dialog had closed, where it
// ate the next click.
//
// Every handler runs inside a BusyScope: the core pumps events while it
// works, and a click on either button during that time is ignored. An
// exception that ends a handler is caught there and shown through the error
// display; what the handler changed before it stays.

#include "app/Interactions.h"
#include "app/WindowDisplay.h"
#include "model/NetworkState.h"

#include <QFileDialog>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TForm1;
}
class NodeListModel;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The file the dialog proposes until a file has been chosen.
    static inline const QString DefaultFileName = QStringLiteral("Node_1500 (400x400).txt");

    explicit TForm1(FileChooser chooser = ChooseWithDialog, ErrorDisplay showError = ShowErrorBox, QWidget* parent = nullptr);
    ~TForm1() override;

    const NetworkState& Network() const { return network_; }
    // The full path the Open dialog proposes now, from a dialog made as an
    // Open makes it: how an installation shows where it finds its sample.
    QString ProposedFile();

public slots:
    // "OpenFile": asks for a node file and opens it as the network.
    void Button1Click();
    // "Run": judges the first nodes of the network and marks the boundary nodes.
    void Button2Click();
    // A mouse button released over the drawing; the drawing takes no input.
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyWindowSettings();
    // Asks for a node file in a dialog made for this Open alone; nothing when cancelled.
    std::optional<QString> ChooseNodeFile();
    std::unique_ptr<QFileDialog> MakeOpenDialog();
    // Runs a handler's work unless another handler is running; shows what an
    // exception that ends the work says.
    void RunHandler(const std::function<void()>& work);

    std::unique_ptr<Ui::TForm1> ui_;
    NodeListModel* nodeList_;  // owned by this window (Qt parent)
    std::unique_ptr<WindowDisplay> display_;
    FileChooser chooser_;
    ErrorDisplay showError_;
    NetworkState network_;
    // The full path of the file chosen last, proposed by the next Open.
    std::optional<QString> lastChosen_;
    bool busy_ = false;
    bool centred_ = false;
};
