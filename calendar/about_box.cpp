/*
 * Builds a fixed-size About dialog: an icon beside three centred lines of text, with an Ok button
 * below. The third line comes from formatVersionDate, given the program file's modification time
 * or nothing when that time cannot be read. The dialog keeps that label so versionDateText can
 * return exactly the text it shows.
 */
#include "calendar/about_box.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "calendar/program_version.h"
#include "calendar/version_date.h"

namespace lunard {
namespace {

// The local modification time of the file at `path`, or nothing when it cannot be read.
std::optional<LocalTimestamp> modificationStamp(const QString& path) {
    // An empty path, a missing file and an invalid time all give nothing, so formatVersionDate is
    // always called, with or without a stamp.
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    const QDateTime modified = info.lastModified();
    if (!modified.isValid()) return std::nullopt;
    const QDate date = modified.date();
    const QTime time = modified.time();
    // The fields are copied as Qt reports them in local time: a full year, month 1..12 and day of
    // month from 1.
    return LocalTimestamp{date.year(), date.month(),  date.day(),
                          time.hour(), time.minute(), time.second()};
}

QLabel* centredLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

AboutBox::AboutBox(const QString& programPath, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Lunard"));

    auto* icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/lunard/lunard.png")).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    // The label is kept in a member because versionDateText reads it back after construction.
    m_versionDate =
        centredLabel(QString::fromStdString(formatVersionDate(modificationStamp(programPath))));
    m_versionDate->setObjectName(QStringLiteral("versionDate"));
    // The text ends in a line feed; only its one line of text is given room.
    m_versionDate->setFixedHeight(m_versionDate->fontMetrics().height());

    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QGridLayout;
    texts->addWidget(centredLabel(QStringLiteral("Simple Windows Monthly Calendar")), 0, 0);
    texts->addWidget(centredLabel(QString::fromLatin1(kVersionLine)), 1, 0);
    texts->addWidget(m_versionDate, 2, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // With a fixed size constraint the dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

QString AboutBox::versionDateText() const {
    return m_versionDate->text();
}

}  // namespace lunard
