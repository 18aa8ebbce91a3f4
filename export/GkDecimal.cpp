// Placeholder: the decimal reading and fixed-point formatting of quantities.
