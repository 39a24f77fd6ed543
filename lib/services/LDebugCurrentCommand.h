// The command marker that crash and hang reports record.
#pragma once

extern int gwDebugCurrentCommand;
