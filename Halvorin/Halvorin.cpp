#include "Halvorin.h"

#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include "DescriptionText.h"
#include "FilledSymbols.h"
#include "NameCompleter.h"
#include "PicturePanel.h"
#include "PicturePopup.h"
#include "picture/PanelPicture.h"

using crawler::CrawlerSettings;
using crawler::max_page_count;
using entrystore::EntryStore;
using picture::PictureError;

namespace {

const char* const icon_path = "resources/icon/icon.png";
constexpr int panel_side = 300;

const QString unreadable_record_note =
    QStringLiteral("无法读取这个条目的描述, 请重新点击\"数据更新\"。");
const QString empty_collection_note = QStringLiteral("本地还没有任何条目, 请先点击\"数据更新\"。");
// What screen readers say of the panel's picture: its name, and which picture it shows.
const QString panel_name = QStringLiteral("多肉图片");
const QString startup_picture_description = QStringLiteral("程序图标");
const QString unshown_picture_description = QStringLiteral("%1 (图片无法显示)");

// The status texts differ in length, and a line's height follows the fonts its characters come
// from. Were the grid to follow them, a progress text would widen the window and push the buttons
// above aside; so the status line takes the room of the longest one once, up front (the most list
// pages the crawler accepts, on both sides), and never asks for more. Its texts all mix the same
// scripts, so the one it starts with gives the height. A longer text is cut short and moves nothing
// either.
void holdStill(QLabel& status_line) {
    status_line.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    status_line.setMinimumWidth(status_line.fontMetrics().horizontalAdvance(
        BackgroundUpdate::progressStatus(max_page_count, max_page_count)));
    status_line.setFixedHeight(status_line.sizeHint().height());
}

// A screen at 150 % gets a panel of 450 × 450 of its own pixels.
int deviceSide(qreal ratio) {
    return qRound(panel_side * ratio);
}

// Shown in place of a picture that can't be decoded, so the old entry's picture never stands beside
// the new entry's description.
QPixmap placeholderPixmap(qreal ratio, const QColor& colour) {
    QPixmap placeholder(deviceSide(ratio), deviceSide(ratio));
    placeholder.setDevicePixelRatio(ratio);
    placeholder.fill(colour);
    return placeholder;
}

}  // namespace

Halvorin::Halvorin(QWidget* parent) : Halvorin(CrawlerSettings{}, parent) {}

Halvorin::Halvorin(CrawlerSettings settings, QWidget* parent)
    : QWidget(parent),
      // The same data directory for what queries read and what updates write.
      store(settings.savedir),
      random(std::random_device{}()),
      background_update(std::move(settings)) {
    setWindowTitle(QStringLiteral("Brinmoor-微信公众号:Ostrevo"));
    buildWidgets();
    // The icon file is the start-up picture, decoded once for the panel and the icon: Qt reading
    // it a second time, after looking for an icon engine for its suffix, cost half as much again
    // as the panel's whole pipeline, the largest share of start-up beyond a bare window's.
    QImage icon;
    try {
        showLabelImage(icon_path, &icon);
    } catch (const PictureError& error) {
        throw StartupError(std::string("cannot show the start-up picture ") + icon_path + ": " +
                           error.what());
    }
    setWindowIcon(icon.isNull() ? QIcon(QString::fromUtf8(icon_path))
                                : QIcon(QPixmap::fromImage(std::move(icon))));
    show_label->setAccessibleDescription(startup_picture_description);
    placeWidgets();
    nameForReaders();
    connectActions();
    name_completer = new NameCompleter(line_edit, store, this);
    connect(this, &Halvorin::updateEnded, name_completer, &NameCompleter::refresh);
}

Halvorin::~Halvorin() {
    waitForUpdate();
}

void Halvorin::buildWidgets() {
    label_name = new QLabel(QStringLiteral("多肉名称: "), this);
    line_edit = new QLineEdit(this);
    button_find = new QPushButton(QStringLiteral("查询"), this);
    button_random = new QPushButton(QStringLiteral("随机读取"), this);
    button_update = new QPushButton(QStringLiteral("数据更新"), this);
    tip_label = new QLabel(BackgroundUpdate::idleStatus(), this);
    holdStill(*tip_label);
    label_result = new QLabel(QStringLiteral("查询结果:"), this);
    text_result = new QTextEdit(this);
    auto* panel = new PicturePanel(this);
    // What the panel was last made from opens larger; the placeholder stands for no picture.
    connect(panel, &PicturePanel::openRequested, this,
            [this] { PicturePopup::open(this, panel_source, panelColours(palette())); });
    show_label = panel;
    show_label->setFixedSize(panel_side, panel_side);
    // Named after their members, so tests and accessibility tools can find them.
    const std::pair<QWidget*, const char*> names[] = {
        {label_name, "label_name"},       {line_edit, "line_edit"},
        {button_find, "button_find"},     {button_random, "button_random"},
        {button_update, "button_update"}, {tip_label, "tip_label"},
        {label_result, "label_result"},   {text_result, "text_result"},
        {show_label, "show_label"}};
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QString::fromLatin1(name));
    }
}

void Halvorin::placeWidgets() {
    grid = new QGridLayout;
    grid->addWidget(label_name, 0, 0, 1, 1);
    grid->addWidget(line_edit, 0, 1, 1, 30);
    grid->addWidget(button_find, 0, 31, 1, 1);
    grid->addWidget(button_random, 0, 32, 1, 1);
    grid->addWidget(button_update, 0, 33, 1, 1);
    grid->addWidget(tip_label, 1, 0, 1, 31);
    grid->addWidget(label_result, 2, 0, 1, 1);
    grid->addWidget(text_result, 3, 0, 1, 34);
    grid->addWidget(show_label, 3, 34, 1, 1);
    setLayout(grid);
    resize(600, 400);
}

// Buttons and labels are read by their texts, the status line too, so that each of its changes
// reaches a screen reader as a change of name. The two boxes take the names of the labels above
// them, without the colon, and the labels point readers to them.
void Halvorin::nameForReaders() {
    label_name->setBuddy(line_edit);
    line_edit->setAccessibleName(QStringLiteral("多肉名称"));
    label_result->setBuddy(text_result);
    text_result->setAccessibleName(QStringLiteral("查询结果"));
    show_label->setAccessibleName(panel_name);
}

void Halvorin::connectActions() {
    connect(button_find, &QPushButton::clicked, this, [this] { find(); });
    connect(button_random, &QPushButton::clicked, this, [this] { randomRead(); });
    connect(button_update, &QPushButton::clicked, this, [this] { startUpdate(); });
    // Passed on as they come, on the worker thread, so whoever listens to the window chooses how
    // they cross.
    connect(&background_update, &BackgroundUpdate::statusIssued, this, &Halvorin::statusIssued,
            Qt::DirectConnection);
    connect(&background_update, &BackgroundUpdate::progressIssued, this, &Halvorin::progressIssued,
            Qt::DirectConnection);
    connect(&background_update, &BackgroundUpdate::ended, this, &Halvorin::updateEnded,
            Qt::DirectConnection);
    // Status texts come from the worker; queued delivery keeps them in order and on this thread.
    connect(this, &Halvorin::statusIssued, tip_label, &QLabel::setText, Qt::QueuedConnection);
    connect(
        this, &Halvorin::updateEnded, this, [this] { button_update->setEnabled(true); },
        Qt::QueuedConnection);
}

void Halvorin::find() {
    showEntry(line_edit->text().toStdString());
}

void Halvorin::randomRead() {
    std::vector<std::string> names;
    try {
        names = store.listNames();
    } catch (const std::filesystem::filesystem_error&) {
    }
    if (names.empty()) {
        showNote(empty_collection_note);
        return;
    }
    std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
    line_edit->setText(QString::fromStdString(names[pick(random)]));
    find();
}

void Halvorin::showEntry(const std::string& name) {
    if (!store.hasEntry(name)) {
        return;
    }
    try {
        showLabelImage(store.picturePath(name));
        show_label->setAccessibleDescription(QString::fromStdString(name));
    } catch (const PictureError&) {
        showPlaceholder();
        show_label->setAccessibleDescription(
            unshown_picture_description.arg(QString::fromStdString(name)));
    }
    if (const auto intro = store.loadRecord(name)) {
        showIntroduction(*intro);
    } else {
        showNote(unreadable_record_note);
    }
}

// Plain text always: the lines come from the website, and setText would read a line that looks
// like markup as HTML, loading what it names.
void Halvorin::showIntroduction(const std::vector<std::string>& intro) {
    text_result->setPlainText(descriptionText(intro));
    fillRatingSymbols(*text_result->document());
}

void Halvorin::showNote(const QString& note) {
    text_result->setPlainText(note);
}

void Halvorin::showLabelImage(const std::filesystem::path& imagepath, QImage* decoded) {
    const qreal ratio = panelRatio();
    const PanelColours colours = panelColours(palette());
    const std::string jpeg =
        panel_maker.renderPanelJpegOfFile(imagepath, deviceSide(ratio), colours.backdrop, decoded);
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                    static_cast<int>(jpeg.size()), "JPEG");
    if (image.isNull()) {
        throw PictureError("the resampled picture could not be read back");
    }
    image.setDevicePixelRatio(ratio);
    show_label->setPixmap(QPixmap::fromImage(image));
    panel_source = imagepath;
    panel_colours = colours;
}

void Halvorin::showPlaceholder() {
    const PanelColours colours = panelColours(palette());
    show_label->setPixmap(placeholderPixmap(panelRatio(), colours.placeholder));
    panel_source.clear();
    panel_colours = colours;
}

// The file may have changed or gone since it was shown; then the placeholder stands in.
void Halvorin::remakePanel() {
    if (panel_source.empty()) {
        showPlaceholder();
        return;
    }
    try {
        showLabelImage(panel_source);
    } catch (const PictureError&) {
        showPlaceholder();
    }
}

qreal Halvorin::panelRatio() const {
    return show_label->devicePixelRatioF();
}

void Halvorin::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && show_label != nullptr &&
        panelColours(palette()) != panel_colours) {
        remakePanel();
    }
}

// The native window exists from the first show on, and may be made anew by a later one.
void Halvorin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followScreenOf(window()->windowHandle());
    // The panel was made before the window had a screen, at the primary screen's density.
    matchPanelToScreen();
}

// A move to a screen of another density.
void Halvorin::followScreenOf(QWindow* shown_window) {
    if (shown_window == nullptr || shown_window == followed_window) {
        return;
    }
    if (followed_window != nullptr) {
        disconnect(followed_window, &QWindow::screenChanged, this, nullptr);
    }
    followed_window = shown_window;
    connect(shown_window, &QWindow::screenChanged, this, [this](QScreen* screen) {
        followDensityOf(screen);
        matchPanelToScreen();
    });
    followDensityOf(shown_window->screen());
}

// A new density setting of the same screen. Queued, so the panel is matched once the change has
// been handled in full, whichever of its signals comes first.
void Halvorin::followDensityOf(QScreen* screen) {
    disconnect(logical_density_change);
    disconnect(physical_density_change);
    if (screen == nullptr) {
        return;
    }
    logical_density_change = connect(
        screen, &QScreen::logicalDotsPerInchChanged, this, [this] { matchPanelToScreen(); },
        Qt::QueuedConnection);
    physical_density_change = connect(
        screen, &QScreen::physicalDotsPerInchChanged, this, [this] { matchPanelToScreen(); },
        Qt::QueuedConnection);
}

// A panel made at another ratio would be scaled, blurred or cut; it is made again from its file.
void Halvorin::matchPanelToScreen() {
    if (show_label->pixmap(Qt::ReturnByValue).devicePixelRatioF() != panelRatio()) {
        remakePanel();
    }
}

void Halvorin::startUpdate() {
    if (background_update.start()) {
        button_update->setEnabled(false);
    }
}
