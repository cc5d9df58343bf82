// Whether a system error code of a failed write says that the reader of a
// pipe has gone (its end closed): the end of what anyone will read, which
// output that is only read, as the help, may take as its own end.
#ifndef TREVANT_OS_CLOSEDPIPE_H_
#define TREVANT_OS_CLOSEDPIPE_H_

bool OsIsClosedPipe(int System);

#endif  // TREVANT_OS_CLOSEDPIPE_H_
