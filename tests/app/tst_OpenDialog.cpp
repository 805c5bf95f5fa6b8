#include "FormProbe.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// "OpenFile" through the real dialog, driven as a person drives it: keys and
// clicks go through the window system, so an open popup takes them first.

namespace {

// How long an asynchronous folder read may take to come back and show a
// completion popup after the dialog has gone.
constexpr int SettleMilliseconds = 400;

// Runs `act` on the next modal widget of type Dialog, from inside its event loop.
// Should the test fail while the dialog is still up, the dialog is closed so
// that the test ends instead of hanging.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QPointer<Dialog> dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
        if (dialog && dialog->isVisible() && QTest::currentTestFailed())
            dialog->reject();
    });
    poll->start(10);
}

QWindow* WindowOf(QWidget& widget) { return widget.window()->windowHandle(); }

void TypeInto(QWidget& dialog, const QString& text)
{
    QTest::keyClick(WindowOf(dialog), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(WindowOf(dialog), c.toLatin1());
}

void PressKey(QWidget& dialog, Qt::Key key) { QTest::keyClick(WindowOf(dialog), key); }

QModelIndex ShownFile(QFileDialog& dialog, const QString& path)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    if (!model)
        return {};
    const QModelIndex index = model->index(path);
    return index.isValid() && !list->visualRect(index).isEmpty() ? index : QModelIndex();
}

QPoint CentreOf(QFileDialog& dialog, const QString& path)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    return list->visualRect(ShownFile(dialog, path)).center();
}

void ClickButton(QDialogButtonBox& box, QDialogButtonBox::StandardButton which)
{
    QPushButton* button = box.button(which);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Every visible top-level widget but the window itself.
QStringList StrayWindows(const QWidget& form)
{
    QStringList stray;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &form && widget->isVisible())
            stray << QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName();
    return stray;
}

// A person's click on a button of the window: through the window system,
// where an open popup would take it.
void ClickAsPerson(QWidget& button)
{
    QTest::mouseClick(WindowOf(button), Qt::LeftButton, {}, button.mapTo(button.window(), button.rect().center()));
}

// A window with the real open-file dialog; errors recorded unless the real box is asked for.
struct RealDialogForm {
    std::vector<ShownError> errors;
    TForm1 form;

    explicit RealDialogForm(bool realErrorBox = false)
        : form(ChooseWithDialog, realErrorBox ? ErrorDisplay(ShowErrorBox) : ErrorDisplay([this](const QString& title, const QString& message) {
              errors.push_back({title, message});
          }))
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    QAbstractButton& Button(const char* name) { return *form.findChild<QAbstractButton*>(QString::fromLatin1(name)); }
    QStringList Memo() const
    {
        const QString text = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
    }
};

// After a dialog has closed: no popup or stray window left, and a single
// click on Run runs the network that is open.
void CheckOneClickRuns(RealDialogForm& test)
{
    QTest::qWait(SettleMilliseconds);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(StrayWindows(test.form), QStringList{});

    const QStringList before = test.Memo();
    ClickAsPerson(test.Button("Button2"));
    QTRY_COMPARE(test.Memo(), before + ClickPointLines());
}

// The fixtures of one case in a folder of its own: first.txt, ring.txt and sub/ring.txt.
struct Folder {
    QTemporaryDir dir;
    QString first = Copy("open_chain.txt", "first.txt");
    QString ring = Copy("closed_ring.txt", "ring.txt");
    QString sub = MakeSub();
    QString subRing = Copy("closed_ring.txt", "sub/ring.txt");

    QString Copy(const QString& fixture, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::copy(FixturePath(fixture), path);
        return path;
    }
    QString MakeSub()
    {
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        return dir.filePath(QStringLiteral("sub"));
    }
};

enum class Way { FullPath, BareName, DoubleClick, SelectAndOpen, FolderThenName, MissingFile, CancelButton, Escape };

}  // namespace

Q_DECLARE_METATYPE(Way)

class OpenDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(QApplication::activePopupWidget(), nullptr); }

    void ways_data()
    {
        QTest::addColumn<Way>("way");
        // Which file the second Open reads: "" for none.
        QTest::addColumn<QString>("opens");

        QTest::newRow("type a full path, Enter") << Way::FullPath << "sub/ring.txt";
        QTest::newRow("type a bare name, Enter") << Way::BareName << "ring.txt";
        QTest::newRow("double-click a file") << Way::DoubleClick << "ring.txt";
        QTest::newRow("select a file, click Open") << Way::SelectAndOpen << "ring.txt";
        QTest::newRow("type a folder, Enter, then a name") << Way::FolderThenName << "sub/ring.txt";
        QTest::newRow("type a missing file, Enter") << Way::MissingFile << "";
        QTest::newRow("Cancel") << Way::CancelButton << "";
        QTest::newRow("Escape") << Way::Escape << "";
    }

    // First an Open by a typed full path into a folder the dialog has not
    // read yet; then one more Open, made in one of the ways a person has.
    void ways()
    {
        QFETCH(Way, way);
        QFETCH(QString, opens);
        Folder folder;
        RealDialogForm test;

        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            TypeInto(dialog, folder.first);
            PressKey(dialog, Qt::Key_Return);
        });
        test.Button("Button1").click();
        QCOMPARE(test.form.Network().NodeCount, 121);
        CheckOneClickRuns(test);
        const Node_Attribute* firstNodes = test.form.Network().Nodes;
        const QString firstCaption = test.form.windowTitle();

        QString proposedFolder;
        QString proposedName;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            proposedFolder = dialog.directory().absolutePath();
            proposedName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            auto& box = *dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
            switch (way) {
            case Way::FullPath:
                TypeInto(dialog, folder.subRing);
                PressKey(dialog, Qt::Key_Return);
                break;
            case Way::BareName:
                TypeInto(dialog, QStringLiteral("ring.txt"));
                PressKey(dialog, Qt::Key_Return);
                break;
            case Way::DoubleClick:
                QTRY_VERIFY(ShownFile(dialog, folder.ring).isValid());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CentreOf(dialog, folder.ring));
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CentreOf(dialog, folder.ring));
                break;
            case Way::SelectAndOpen:
                QTRY_VERIFY(ShownFile(dialog, folder.ring).isValid());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CentreOf(dialog, folder.ring));
                ClickButton(box, QDialogButtonBox::Open);
                break;
            case Way::FolderThenName:
                TypeInto(dialog, folder.sub);
                PressKey(dialog, Qt::Key_Return);
                QVERIFY(dialog.isVisible());
                QTRY_COMPARE(dialog.directory().absolutePath(), QDir(folder.sub).absolutePath());
                TypeInto(dialog, QStringLiteral("ring.txt"));
                PressKey(dialog, Qt::Key_Return);
                break;
            case Way::MissingFile:
                TypeInto(dialog, QStringLiteral("missing.txt"));
                PressKey(dialog, Qt::Key_Return);
                break;
            case Way::CancelButton:
                ClickButton(box, QDialogButtonBox::Cancel);
                break;
            case Way::Escape:
                PressKey(dialog, Qt::Key_Escape);
                break;
            }
        });
        test.Button("Button1").click();

        // The second Open proposes the file chosen first, in its folder.
        QCOMPARE(proposedFolder, QDir(folder.dir.path()).absolutePath());
        QCOMPARE(proposedName, QStringLiteral("first.txt"));

        if (!opens.isEmpty()) {
            const QString path = folder.dir.filePath(opens);
            QVERIFY(test.errors.empty());
            QVERIFY(test.form.Network().Nodes != firstNodes);
            QCOMPARE(test.form.windowTitle().left(firstCaption.size() + 6), firstCaption + "   " + path.left(3));
        } else if (way == Way::MissingFile) {
            QCOMPARE(test.errors.size(), 1u);
            QVERIFY2(test.errors[0].message.contains(folder.dir.filePath("missing.txt")), qPrintable(test.errors[0].message));
            QCOMPARE(test.form.Network().Nodes, firstNodes);
        } else {
            QVERIFY(test.errors.empty());
            QCOMPARE(test.form.Network().Nodes, firstNodes);
            QCOMPARE(test.form.windowTitle(), firstCaption);
        }
        CheckOneClickRuns(test);
    }

    void errorBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // The box about a refused file closes on Enter and on Escape; the next click then works.
    void errorBoxKeys()
    {
        QFETCH(int, key);
        Folder folder;
        RealDialogForm test(true);

        QString shownText;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            TypeInto(dialog, folder.dir.filePath("missing.txt"));
            PressKey(dialog, Qt::Key_Return);
        });
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            shownText = box.text();
            PressKey(box, static_cast<Qt::Key>(key));
        });
        test.Button("Button1").click();
        QVERIFY2(shownText.contains("missing.txt"), qPrintable(shownText));

        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            TypeInto(dialog, folder.ring);
            PressKey(dialog, Qt::Key_Return);
        });
        QTest::qWait(SettleMilliseconds);
        QCOMPARE(StrayWindows(test.form), QStringList{});
        ClickAsPerson(test.Button("Button1"));
        QTRY_COMPARE(test.form.Network().NodeCount, 121);
        CheckOneClickRuns(test);
    }
};

QTEST_MAIN(OpenDialogTest)
#include "tst_OpenDialog.moc"
