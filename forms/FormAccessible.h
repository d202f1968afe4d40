// SPDX-License-Identifier: MIT
#pragma once

// Gives assistive technology the roles that Qt's own accessibility does not give
// these controls: a form that is a window is a window (a "frame" to AT-SPI),
// named by its caption, not an anonymous client area; a shape is a graphic, not
// an empty container. Safe to call more than once.
void InstallFormAccessibility();
