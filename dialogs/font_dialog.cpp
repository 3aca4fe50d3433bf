#include "dialogs/font_dialog.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <algorithm>
#include <cmath>

#include "dialogs/font_selection.h"
#include "platform/font_program.h"

QFont DialogFontOf(const platform::LogFont& lf, const QString& styleName) {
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

platform::LogFont LogFontOf(const QFont& font, int dpi) {
    platform::LogFont lf;
    int pixels = font.pixelSize();
    if (pixels <= 0) pixels = int(std::lround(font.pointSizeF() * dpi / 72.0));
    lf.height = -pixels;
    lf.weight = font.weight();
    lf.italic = font.italic() ? 1 : 0;
    if (QFontInfo(font).fixedPitch()) lf.pitchAndFamily = platform::kFixedPitch;
    lf.setFaceName(font.family().toStdString());
    return lf;
}

unsigned FontTypeOf(const QFont& font) {
    return FontTypeOf(font.weight(), font.italic());
}

namespace {

// Removes the families that cannot be embedded from the list, row by row, so that the
// family chosen stays chosen.
void removeUnembeddable(QStringListModel& families) {
    for (int row = families.rowCount() - 1; row >= 0; --row)
        if (!platform::familyEmbeddable(families.index(row).data().toString()))
            families.removeRows(row, 1);
}

}  // namespace

void OfferOnlyEmbeddableFamilies(QFontDialog& dialog) {
    // The family list is the view of the "Font" label.
    QListView* list = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().remove(QLatin1Char('&')) == QLatin1String("Font"))
            list = qobject_cast<QListView*>(label->buddy());
    auto* families = list ? qobject_cast<QStringListModel*>(list->model()) : nullptr;
    if (!families) return;
    removeUnembeddable(*families);
    // The dialog fills the list again for another writing system and then chooses a row of
    // it: the list is cut once that is done.
    QObject::connect(
        families, &QAbstractItemModel::modelReset, &dialog,
        [families] { removeUnembeddable(*families); }, Qt::QueuedConnection);
}
