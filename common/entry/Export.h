// ARD_EXPORT: a function a bundle exports by name with C linkage (the factory, the hooks,
// the panel getters and the bundle's other entry points). The bundles build with hidden
// visibility and an export list, so only functions marked so and listed there are seen.
#pragma once

#define ARD_EXPORT extern "C" __attribute__((visibility("default")))
