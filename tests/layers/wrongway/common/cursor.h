#pragma once

#include <QCursor>
