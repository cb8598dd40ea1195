// SPDX-License-Identifier: MIT
// Compiles: the frames see their own folder and every layer below them.
#include "frames/GroupLink.h"
#include "picture/Picture.h"
#include "platform/Form.h"
#include "skin/SkinDescription.h"
