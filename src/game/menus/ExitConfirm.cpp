/*
 * Publishes Quit as a named operation of the component.
 */
#include "game/menus/ExitConfirm.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void ExitConfirm::describe(TypeBuilder<ExitConfirm>& t) { t.op("Quit", &ExitConfirm::Quit); }

} // namespace citydrive
