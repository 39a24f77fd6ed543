// The tests' clock.
#pragma once

// Milliseconds since some fixed moment (monotonic).
long long TestNowMs();
