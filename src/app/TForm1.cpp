#include "app/TForm1.h"

#include "app/BusyScope.h"
#include "app/ErrorMessage.h"
#include "app/NodeListModel.h"
#include "network/OpenNetwork.h"
#include "detect/RunDriver.h"
#include "network/MemoryBudget.h"
#include "ui_TForm1.h"

#include <QCoreApplication>
#include <QFont>
#include <QPalette>
#include <QScreen>

TForm1::TForm1(FileChooser chooser, ErrorDisplay showError, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      nodeList_(new NodeListModel(this)),
      chooser_(std::move(chooser)),
      showError_(std::move(showError))
{
    ui_->setupUi(this);
    network_.MemoryBudget = DefaultMemoryBudget();
    ui_->ListView1->setModel(nodeList_);
    display_ = std::make_unique<WindowDisplay>(*this, *ui_->Image1, *nodeList_, *ui_->Memo1);
    ApplyWindowSettings();

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui_->Image1, &CanvasView::MouseUp, this, &TForm1::Image1MouseUp);
}

TForm1::~TForm1() = default;

namespace {

// A disabled page takes no input, but its controls are there to be read:
// they keep the colours of enabled ones instead of turning grey.
void KeepEnabledLook(QWidget& page)
{
    QPalette palette = page.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, colourRole, palette.color(QPalette::Active, colourRole));
    }
    page.setPalette(palette);
}

}  // namespace

void TForm1::ApplyWindowSettings()
{
    for (int page = 0; page < ui_->suiPageControl1->count(); ++page)
        KeepEnabledLook(*ui_->suiPageControl1->widget(page));

    // A layout file holds fonts in points only; the window's text is 11
    // pixels high on every screen density.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

void TForm1::showEvent(QShowEvent* event)
{
    // Only a shown window knows its frame; the whole window, frame included,
    // is centred on the desktop, once.
    if (!centred_) {
        centred_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

std::unique_ptr<QFileDialog> TForm1::MakeOpenDialog()
{
    auto OpenDialog1 = std::make_unique<QFileDialog>(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setWindowTitle(QStringLiteral("Open Sample File"));
    OpenDialog1->setNameFilter(QStringLiteral("*.txt (*.txt)"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is passed on even when no such file exists; reading it then reports the fault.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog behaves the same on every desktop, and tests can inspect it.
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    // The program's folder on every click; a proposed full path then
    // takes the dialog to the folder of the file chosen last.
    OpenDialog1->setDirectory(QCoreApplication::applicationDirPath());
    OpenDialog1->selectFile(lastChosen_.value_or(DefaultFileName));
    return OpenDialog1;
}

QString TForm1::ProposedFile()
{
    const std::unique_ptr<QFileDialog> dialog = MakeOpenDialog();
    return dialog->selectedFiles().value(0);
}

std::optional<QString> TForm1::ChooseNodeFile()
{
    const std::unique_ptr<QFileDialog> OpenDialog1 = MakeOpenDialog();
    return chooser_(*OpenDialog1);
}

void TForm1::RunHandler(const std::function<void()>& work)
{
    if (busy_)
        return;
    std::optional<std::string> error;
    {
        BusyScope busy(busy_);
        try {
            work();
        } catch (...) {
            error = ExceptionMessage(std::current_exception());
        }
        // Whatever the work drew or listed since its last frame, the window shows now.
        display_->ShowAll();
    }
    if (error)
        showError_(QString::fromUtf8(ErrorTitle.data(), static_cast<qsizetype>(ErrorTitle.size())), QString::fromStdString(*error));
}

void TForm1::Button1Click()
{
    RunHandler([this] {
        const std::optional<QString> chosen = ChooseNodeFile();
        if (!chosen)
            return;
        lastChosen_ = *chosen;
        OpenNetwork(network_, chosen->toStdString(), *display_);
    });
}

void TForm1::Button2Click()
{
    RunHandler([this] { DetectBoundaries(network_, *display_); });
}

void TForm1::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
