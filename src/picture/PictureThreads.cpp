// SPDX-License-Identifier: MIT
#include "picture/PictureThreads.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace orrelin {

namespace {

QThreadPool *MakePool(int threads)
{
    auto *pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    return pool;
}

// Decodes left running when the program ends finish before Qt unloads the image readers they
// run in; the windows are gone by then, so only the process lingers.
void WaitForDecodes();

QThreadPool &Pool(bool opening)
{
    static QThreadPool *const openingPool = MakePool(4);
    static QThreadPool *const aheadPool = MakePool(2);
    static const bool waited = [] {
        qAddPostRoutine(WaitForDecodes);
        return true;
    }();
    (void)waited;
    return opening ? *openingPool : *aheadPool;
}

void WaitForDecodes()
{
    Pool(true).waitForDone();
    Pool(false).waitForDone();
}

} // namespace

QThreadPool &OpeningThreads()
{
    return Pool(true);
}

QThreadPool &AheadThreads()
{
    return Pool(false);
}

} // namespace orrelin
