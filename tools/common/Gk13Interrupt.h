// Gk13StopOnInterrupt: while an object of it lives, an interrupt asks the
// run to stop (export/GkInterrupt.h) instead of ending the process on the
// spot, so that the run removes its temporary files and lock and the tool
// says so. The interrupts are SIGINT, SIGTERM and SIGHUP natively; Ctrl-C,
// Ctrl-Break and the console window being closed on Windows. A wait for a
// busy ledger store gives up at once too.
//
//   - The handlers only set the flag: nothing else is safe in a signal
//     handler, and the run's own threads do the rest.
//   - The first interrupt is taken; after it, a second one (Ctrl-C again)
//     ends the process at once, as without this object.
//   - A signal the process was started to ignore (a background job's
//     SIGINT, nohup's SIGHUP) stays ignored.
//   - On Windows the process ends when the handler of a console being
//     closed returns, so that handler waits (a few seconds at most) until
//     this object goes, that is until the run has ended and said so.
// One object at a time; its destructor puts back what was there before.
#pragma once

class Gk13StopOnInterrupt {
public:
    Gk13StopOnInterrupt();
    ~Gk13StopOnInterrupt();

    Gk13StopOnInterrupt(const Gk13StopOnInterrupt&) = delete;
    Gk13StopOnInterrupt& operator=(const Gk13StopOnInterrupt&) = delete;
};
