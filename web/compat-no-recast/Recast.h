// The web build without Recast/Detour (see engine/nav/web/NavWorldUnavailable.cpp): the area ids
// the nav surface tags its input with, at Recast's values, so the surface compiles unchanged.
#pragma once

static const unsigned char RC_NULL_AREA = 0;
static const unsigned char RC_WALKABLE_AREA = 63;
