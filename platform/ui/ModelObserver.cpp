/*
 * Holds the one global observer pointer; it is not owned, so whoever installs an observer must
 * reset it before destroying it.
 */
#include "platform/ui/ModelObserver.h"

namespace ard::ui {

namespace {
ModelObserver* gObserver = nullptr;
}  // namespace

ModelObserver* modelObserver() { return gObserver; }
void setModelObserver(ModelObserver* observer) { gObserver = observer; }

}  // namespace ard::ui
