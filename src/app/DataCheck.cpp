#include "DataCheck.h"

#include <cstdio>

int checkData(const QString &folder)
{
    Q_UNUSED(folder);
    std::fputs("miraduoka --check: not yet\n", stderr);
    return 1;
}
