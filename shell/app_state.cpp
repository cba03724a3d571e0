#include "shell/app_state.h"

AppState appState;

int32_t scaled(double v) {
    return scaledBy(appState.dpiScale, v);
}
