// SPDX-License-Identifier: MIT
#include "skin/SkinThreads.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace orrelin {

namespace {

// A read left running when the program ends finishes before Qt unloads the image readers it
// runs in; the windows are gone by then, so only the process lingers.
void WaitForSkinReads();

QThreadPool &Pool()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        qAddPostRoutine(WaitForSkinReads);
        return threads;
    }();
    return *pool;
}

void WaitForSkinReads()
{
    Pool().waitForDone();
}

} // namespace

QThreadPool &SkinThreads()
{
    return Pool();
}

} // namespace orrelin
