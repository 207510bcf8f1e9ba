#pragma once
// The icons of Letterfold and Pathglass: their windows show them, and the
// editor's buttons that start them show the same.

#include <QIcon>

// A large and a small letter.
QIcon letterfoldIcon();
// A page seen through a lens.
QIcon pathglassIcon();
