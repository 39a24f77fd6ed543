#include "services/LFtpJobDialogs.h"

template class LProcessDialog<LProcessSecureFtpConnect>;
template class LProcessDialog<LProcessSecureFtpDownloadFile>;
