/*
 * Reads and writes the three look options in QSettings, and finds a curve's colour from the text
 * and options of the picture it belongs to, not from the stored options, which may have changed
 * since it was drawn.
 */
#include "grapher/ui/GraphLooks.h"

#include <QSettings>

#include "grapher/CurveColours.h"
#include "grapher/paint/PainterSurfaces.h"

namespace curv::ui {

PictureLooks loadLooks() {
    const QSettings settings;
    PictureLooks looks;
    looks.colours = settings.value(QLatin1String(kCurveColoursKey), false).toBool();
    looks.grid = settings.value(QLatin1String(kGridKey), false).toBool();
    looks.legend = settings.value(QLatin1String(kLegendKey), false).toBool();
    return looks;
}

void saveLooks(const PictureLooks& looks) {
    QSettings settings;
    settings.setValue(QLatin1String(kCurveColoursKey), looks.colours);
    settings.setValue(QLatin1String(kGridKey), looks.grid);
    settings.setValue(QLatin1String(kLegendKey), looks.legend);
}

std::optional<QColor> curveColourOf(const Picture& picture, int equation) {
    if (!picture.options.looks.colours || equation < 1) return std::nullopt;
    const std::vector<Color> colours = EntryColours(picture.text);
    // Equation 1 takes colours[0]; with three colours, equation 4 gets none.
    if (static_cast<std::size_t>(equation) > colours.size()) return std::nullopt;
    return toQColor(colours[static_cast<std::size_t>(equation) - 1]);
}

}  // namespace curv::ui
