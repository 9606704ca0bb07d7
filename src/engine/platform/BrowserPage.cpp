/*
 * Reads the page's safe-area insets for the browser build and compiles to nothing elsewhere: a
 * JavaScript function fills a four-int array in left, top, right, bottom order, the field order of
 * SafeAreaInsets, so the two orders must change together.
 */
#include "engine/platform/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, tuko_safe_area, (int* insets), {
    // Only CSS can read env(): a hidden probe padded by the four insets.
    let probe = document.getElementById('tuko-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'tuko-safe-area-probe';
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        // The probe stays in the page, so later calls find it by id and read whatever its padding
        // is by then.
        document.body.appendChild(probe);
    }
    const style = getComputedStyle(probe);
    const scale = window.devicePixelRatio || 1;
    const px = (side) => Math.round((parseFloat(style['padding' + side]) || 0) * scale);
    HEAP32[(insets >> 2) + 0] = px('Left');
    HEAP32[(insets >> 2) + 1] = px('Top');
    HEAP32[(insets >> 2) + 2] = px('Right');
    HEAP32[(insets >> 2) + 3] = px('Bottom');
});
// clang-format on

namespace tuko::engine {

SafeAreaInsets BrowserSafeArea()
{
    int insets[4] = {};
    tuko_safe_area(insets);
    return {insets[0], insets[1], insets[2], insets[3]};
}

}  // namespace tuko::engine

#endif
