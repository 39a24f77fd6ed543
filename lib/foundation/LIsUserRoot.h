// Whether the process runs as the superuser.
#pragma once

// True when the real or the effective user id is 0. The environment plays no part.
bool LIsUserRoot();
