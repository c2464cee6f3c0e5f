/*
 * Exports marked symbols from the shared library when OVRA_PUBLIC_BUILD is defined.
 */
#pragma once

#if defined(OVRA_PUBLIC_BUILD)
#define OVRA_PUBLIC_EXPORT __attribute__((visibility("default")))
#else
#define OVRA_PUBLIC_EXPORT
#endif
