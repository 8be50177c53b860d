#pragma once
// The program's global objects, in one structure that tests can create and
// destroy freely. CreateGlobals/FreeGlobals build and free its content in the
// start-up and exit order; nothing else in the program is global and mutable.
//
// Members are added here by each subsystem as it arrives, with a line saying
// what owns what.
struct TGlobals {
    // Consulted by the value operations of the types when deciding on quotes.
    bool QuoteNumbers = false;
    bool QuoteIdentifiers = true;
};
