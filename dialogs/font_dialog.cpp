#include "dialogs/font_dialog.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <algorithm>
#include <cmath>

#include "dialogs/font_selection.h"
#include "platform/devices/font_program.h"

namespace {

// The dialog's effects are the group of its check boxes; the sample beside them is the group
// that holds the line edit. Both are told apart by what they hold, not by their titles, which
// are translated.
void hideEffects(QFontDialog& dialog) {
    QGroupBox* effects = nullptr;
    QGroupBox* sample = nullptr;
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) effects = group;
        if (!group->findChildren<QLineEdit*>().isEmpty()) sample = group;
    }
    if (!effects) return;
    if (sample && sample != effects) sample->setMinimumHeight(effects->sizeHint().height());
    effects->hide();
}

}  // namespace

ListingFontDialog::ListingFontDialog(const QFont& initial, QWidget* parent) : QFontDialog(parent) {
    setOption(QFontDialog::ScalableFonts);
    setCurrentFont(initial);
    hideEffects(*this);
    offerOnlyEmbeddableFamilies(*this);
}

QFont dialogFontOf(const platform::FontRequest& lf, const QString& styleName) {
    // The dialog lists real families: start it on the one the face resolves to, which is
    // the one printed ("Courier New" is often another metric-compatible family).
    QFont font(QFontInfo(QFont(QString::fromUtf8(lf.faceName))).family());
    font.setPixelSize(std::max(1, std::abs(lf.height)));
    if (lf.weight > 0) {
        font.setWeight(QFont::Weight(std::clamp(lf.weight, 100, 900)));
        font.setItalic(lf.italic != 0);
    } else {
        font.setStyleName(styleName);
        font.setBold(styleName.contains(QLatin1String("Bold")));
        font.setItalic(styleName.contains(QLatin1String("Italic")));
    }
    return font;
}

platform::FontRequest fontRequestOf(const QFont& font, int dpi) {
    platform::FontRequest lf;
    int pixels = font.pixelSize();
    if (pixels <= 0) pixels = int(std::lround(font.pointSizeF() * dpi / 72.0));
    lf.height = -pixels;
    lf.weight = font.weight();
    lf.italic = font.italic() ? 1 : 0;
    if (QFontInfo(font).fixedPitch()) lf.fixedPitch = true;
    lf.setFaceName(font.family().toStdString());
    return lf;
}

unsigned fontTypeOf(const QFont& font) {
    return fontTypeOf(font.weight(), font.italic());
}

namespace {

// Removes the families that cannot be embedded from the list, row by row, so that the
// family chosen stays chosen.
void removeUnembeddable(QStringListModel& families) {
    for (int row = families.rowCount() - 1; row >= 0; --row)
        if (!platform::familyEmbeddable(families.index(row).data().toString().toStdString()))
            families.removeRows(row, 1);
}

}  // namespace

void offerOnlyEmbeddableFamilies(QFontDialog& dialog) {
    // The family list is the one whose rows hold the family of the current font; the style and
    // size lists hold styles and sizes. Found by what it holds, not by a translated label.
    const QString family = QFontInfo(dialog.currentFont()).family();
    QStringListModel* families = nullptr;
    for (QListView* list : dialog.findChildren<QListView*>()) {
        auto* model = qobject_cast<QStringListModel*>(list->model());
        if (model && model->stringList().contains(family)) families = model;
    }
    if (!families) return;
    removeUnembeddable(*families);
    // The dialog fills the list again for another writing system and then chooses a row of
    // it: the list is cut once that is done.
    QObject::connect(
        families, &QAbstractItemModel::modelReset, &dialog,
        [families] { removeUnembeddable(*families); }, Qt::QueuedConnection);
}
