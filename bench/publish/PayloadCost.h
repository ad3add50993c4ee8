#pragma once

// What making one reading's message costs the publisher's thread in each
// format: CPU a reading and the bytes a reading puts on the wire. Sparkplug B's
// includes the edge node's bookkeeping and the seq it is given as it is sent.
void PrintPayloadCost();
