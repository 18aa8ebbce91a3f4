// Placeholder: staged output files of one export.
