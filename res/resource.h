// Resource ids of the program: the export-conditions dialog and its controls,
// and the icon. Shared by the resource scripts and the C++ sources.
#pragma once

#define IDD_EXPORTCOND 130
#define IDR_MAINFRAME  128

#define IDC_LABEL_COMPANY 1000
#define IDC_LABEL_PERIOD  1001
#define IDC_COMPANY       1002
#define IDC_PERIOD        1003
#define IDC_GRP_OUTPUT    1004
#define IDC_EXECUTE       1005
#define IDC_CANCEL        1006
#define IDC_OUTPUT_PATH   1007
#define IDC_BROWSE        1008

// The office window (the year-end run over every data set) and its findings
// dialog (the reconcile of one company's asset data file).
#define IDD_OFFICE          131
#define IDD_OFFICE_FINDINGS 132

#define IDC_OFFICE_LIST_LABEL  1100
#define IDC_OFFICE_LIST        1101
#define IDC_OFFICE_SELECT_ALL  1102
#define IDC_OFFICE_SELECT_NONE 1103
#define IDC_OFFICE_OPEN_LOG    1104
#define IDC_OFFICE_OPEN_FOLDER 1105
#define IDC_OFFICE_RECONCILE   1106
#define IDC_OFFICE_ROOT_LABEL  1107
#define IDC_OFFICE_ROOT        1108
#define IDC_OFFICE_BROWSE      1109
#define IDC_OFFICE_PROGRESS    1110
#define IDC_OFFICE_SUMMARY     1111
#define IDC_OFFICE_CHECK       1112
#define IDC_OFFICE_EXPORT      1113
#define IDC_OFFICE_STOP        1114
#define IDC_OFFICE_CLOSE       1115

#define IDC_FINDINGS_TITLE 1120
#define IDC_FINDINGS_LIST  1121
#define IDC_FINDINGS_COPY  1122
#define IDC_FINDINGS_SAVE  1123
#define IDC_FINDINGS_MEND  1124
#define IDC_FINDINGS_CLOSE 1125
