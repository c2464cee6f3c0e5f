#pragma once

// The bar in a host that runs for months, against plain Qt: the heap over rounds of bars made,
// painted and deleted, and many bars of one configuration built at once. Printed, with the goals.
void runLongRun(bool smoke);
