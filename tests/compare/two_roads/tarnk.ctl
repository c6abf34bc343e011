run.msg      message file
main.inp     main input file
road.met     met data file
work1.tmp    first intermediate file
work2.tmp    second intermediate file
report.out   output file (the report)
links.lnk    detailed link file
hourly.csv   hourly CSV POS file
