// The loopback site the Windows test program reaches under Wine (scripts/run-windows-tests.sh
// starts it): prints its address and CA file, then serves until it is stopped or its parent
// ends.
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <iostream>

#include "tests/support/transfer_test_site.hpp"

int main() {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    morvathen::test::TransferTestSite transfers;
    std::cout << "site " << transfers.site().base() << "\n"
              << "ca " << transfers.site().ca_file().string() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
